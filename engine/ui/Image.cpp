#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::setFillAmount(float amount) {
  // NaN (0 / 0 from a level with no required score) must not reach the drawing: read it as empty.
  fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

void Image::setNativeSize() {
  const UISystem& ui = Engine::get().ui;
  if (sprite.empty() || !ui.spriteSize) return;
  const std::optional<glm::vec2> size = ui.spriteSize(sprite);
  if (!size) return;
  RectTransform& rt = rectOf(object());
  // The anchors' span would add to the size; native size means a box of exactly this size.
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = *size;
}

}  // namespace eng
