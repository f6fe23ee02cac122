#include "game/ui/WordBarLayout.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

void WordBarLayout::lateUpdate() {
  size_t used = 0;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && !slots[i]->text.empty()) used = i + 1;
  const float shift = float(slots.size() - used) * pitch * 0.5f;
  if (shift == shift_) return;
  for (const eng::ObjectRef& layer : layers)
    if (layer) eng::rectOf(*layer).anchoredPosition.x += shift - shift_;
  shift_ = shift;
}

}  // namespace game
