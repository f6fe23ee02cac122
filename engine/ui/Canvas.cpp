#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"

namespace eng {

void Canvas::onEnable() {
  if (Engine::exists()) Engine::get().ui.addCanvas(*this);
}

void Canvas::onDisable() {
  // The engine may already be tearing down its services when the last objects go.
  if (Engine::exists()) Engine::get().ui.removeCanvas(*this);
}

Canvas::Scaling Canvas::scalingFor(glm::vec2 reference, int screenWidth, int screenHeight) {
  Scaling s;
  if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return {0.f, {0.f, 0.f}};
  s.scale = std::min(float(screenWidth) / reference.x, float(screenHeight) / reference.y);
  s.offset = (glm::vec2(float(screenWidth), float(screenHeight)) - reference * s.scale) * 0.5f;
  return s;
}

Canvas::Scaling Canvas::scaling() const {
  const Engine& e = Engine::get();
  return scalingFor(referenceResolution, e.screenWidth, e.screenHeight);
}

glm::vec2 Canvas::canvasToScreen(glm::vec2 p) const {
  const Scaling s = scaling();
  return s.offset + p * s.scale;
}

glm::vec2 Canvas::screenToCanvas(glm::vec2 p) const {
  const Scaling s = scaling();
  // A zero-sized window has no canvas: send every point far outside it rather than divide by zero.
  if (s.scale <= 0) return glm::vec2(-1e30f);
  return (p - s.offset) / s.scale;
}

Rect Canvas::canvasToScreen(const Rect& r) const {
  const Scaling s = scaling();
  return {s.offset + r.min * s.scale, r.size * s.scale};
}

bool Canvas::isRootCanvas() const { return layout::rootCanvasOf(object()) == this; }

}  // namespace eng
