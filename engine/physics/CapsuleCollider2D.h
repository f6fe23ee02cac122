#pragma once
// Box2D 2.4 has no capsule: it is one box and two circles on the same body. Contacts are counted
// per collider, so the three fixtures still give one enter and one exit.
#include "engine/physics/Collider2D.h"

namespace eng {

enum class CapsuleDirection2D : uint8_t { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2DOf<CapsuleCollider2D> {
public:
  // Overall width and height; the rounded ends are on the long axis given by `direction`.
  glm::vec2 size{0.5f, 1.f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;
};

}  // namespace eng
