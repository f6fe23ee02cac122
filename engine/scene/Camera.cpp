/*
 * Converts points between world, viewport and screen space for a camera that looks straight on:
 * only its position and view size count, not its rotation. Viewport space is the middle step, so
 * world to screen and back are built by chaining the other conversions.
 */
#include "engine/scene/Camera.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace eng {

Camera* Camera::main() {
  Engine& e = Engine::get();
  if (Object* o = e.world.findWithTag("MainCamera"))
    if (Camera* c = o->get<Camera>()) return c;
  return e.world.findOfType<Camera>();
}

float Camera::aspect() const {
  const Engine& e = Engine::get();
  // The portrait fallback avoids a division by zero while the screen has no height.
  return e.screenHeight > 0 ? float(e.screenWidth) / float(e.screenHeight) : 9.f / 16.f;
}

glm::vec3 Camera::viewportToWorld(const glm::vec3& v) const {
  const glm::vec3 c = transform().position();
  // With orthographicSize 5 and aspect 0.5 the view is 5 by 10, so viewport (1, 1) lies 2.5 right
  // of and 5 above the camera.
  return {c.x + (v.x - 0.5f) * viewWidth(), c.y + (v.y - 0.5f) * viewHeight(), c.z + v.z};
}

glm::vec3 Camera::worldToViewport(const glm::vec3& w) const {
  const glm::vec3 c = transform().position();
  return {(w.x - c.x) / viewWidth() + 0.5f, (w.y - c.y) / viewHeight() + 0.5f, w.z - c.z};
}

glm::vec3 Camera::viewportToScreen(const glm::vec3& v) const {
  const Engine& e = Engine::get();
  return {v.x * float(e.screenWidth), v.y * float(e.screenHeight), v.z};
}

glm::vec3 Camera::screenToViewport(const glm::vec3& s) const {
  const Engine& e = Engine::get();
  return {s.x / float(e.screenWidth), s.y / float(e.screenHeight), s.z};
}

glm::vec3 Camera::screenToWorld(const glm::vec3& s) const { return viewportToWorld(screenToViewport(s)); }
glm::vec3 Camera::worldToScreen(const glm::vec3& w) const { return viewportToScreen(worldToViewport(w)); }

}  // namespace eng
