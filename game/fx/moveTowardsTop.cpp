#include "game/fx/moveTowardsTop.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace game {

namespace {
// Just inside the top-right corner of what the camera shows.
constexpr glm::vec3 kCornerViewport{0.9f, 0.95f, 0.f};
}  // namespace

void moveTowardsTop::awake() {
  eng::Engine& e = eng::Engine::get();
  target = e.world.findWithTag("Target22");
  if (!target) {
    e.log.line(object().path() +
               ": moveTowardsTop found no object tagged \"Target22\"; add the corner marker to the scene");
    return;
  }
  if (eng::Camera* cam = eng::Camera::main()) target->transform.setPosition(cam->viewportToWorld(kCornerViewport));
}

void moveTowardsTop::update() {
  if (!target) return;
  eng::Transform& t = transform();
  const glm::vec3 here = t.position();
  const glm::vec3 to = target->transform.position() - here;
  const float step = speed * float(eng::Engine::get().time.deltaTime);
  const float distance = glm::length(to);
  // Within one step the target is reached exactly: no overshoot, and no jitter once there.
  t.setPosition(distance <= step ? target->transform.position() : here + to * (step / distance));
}

}  // namespace game
