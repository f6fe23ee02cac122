#pragma once
// A test blade that chases the pointer: while the primary button is held its body flies at the
// pointer at a fixed speed; released, it stops dead.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Rigidbody2D;
}

namespace game {

class Cut : public eng::ComponentOf<Cut> {
public:
  glm::vec3 mousePosition{0.f};  // the pointer in world units
  eng::Ref<eng::Rigidbody2D> rb;  // its own, taken on creation
  glm::vec2 direction{0.f};      // unit vector towards the pointer

  void awake() override;
  void update() override;

private:
  float moveSpeed = 100.f;  // world units per second
};

}  // namespace game
