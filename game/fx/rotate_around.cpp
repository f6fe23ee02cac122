#include "game/fx/rotate_around.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"

namespace game {

// Per frame, not per second, as the other prop rotators: it keeps turning while play is paused.
void rotate_around::update() {
  eng::Transform& t = transform();
  t.setLocalRotation(
      glm::normalize(t.localRotation() * glm::angleAxis(glm::radians(-speed), glm::vec3(0.f, 1.f, 0.f))));
}

}  // namespace game
