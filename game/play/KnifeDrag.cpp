/*
 * Turns the frame's screen drag into a world offset and adds it to the knife's x and y.
 */
#include "game/play/KnifeDrag.h"

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace game {

void KnifeDrag::update() {
  eng::Engine& e = eng::Engine::get();
  if (e.time.timeScale() <= 0) return;
  const glm::vec2 drag = e.input.drag();
  if (drag == glm::vec2(0.f) || e.ui.pressStartedOnUI(0)) return;
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // Subtracting the screen origin's world point cancels the camera's own position, leaving only
  // the drag's length.
  const glm::vec3 from = cam->screenToWorld({0.f, 0.f, 0.f});
  const glm::vec3 to = cam->screenToWorld({drag.x, drag.y, 0.f});
  glm::vec3 p = transform().position();
  p.x += to.x - from.x;
  p.y += to.y - from.y;
  transform().setPosition(p);
}

}  // namespace game
