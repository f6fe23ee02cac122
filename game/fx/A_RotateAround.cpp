#include "game/fx/A_RotateAround.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {
constexpr float kDegreesPerSecond = 90.f;
}

void A_RotateAround::update() {
  const float angle = glm::radians(kDegreesPerSecond * float(eng::Engine::get().time.deltaTime));
  eng::Transform& t = transform();
  // Turning about the object's own axes through its own position leaves the position alone, and
  // multiplying on the right is exactly a turn about a local axis; the second factor uses the
  // forward axis as the first turn left it.
  t.setLocalRotation(glm::normalize(t.localRotation() * glm::angleAxis(angle, glm::vec3(1.f, 0.f, 0.f)) *
                                    glm::angleAxis(angle, glm::vec3(0.f, 0.f, 1.f))));
}

}  // namespace game
