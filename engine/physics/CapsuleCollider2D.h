#pragma once
// Box2D 2.4 has no capsule: it is one box and two circles on the same body. Contacts are counted
// per collider, so the three fixtures still give one enter and one exit.
#include "engine/physics/Collider2D.h"

namespace eng {

enum class CapsuleDirection2D : uint8_t { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2DOf<CapsuleCollider2D> {
public:
  // Overall width and height; the rounded ends are on the long axis given by `direction`.
  glm::vec2 size() const { return size_; }
  CapsuleDirection2D direction() const { return direction_; }
  void setSize(glm::vec2 size) { changeShape(size_, size); }
  void setDirection(CapsuleDirection2D direction) { changeShape(direction_, direction); }

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;

private:
  glm::vec2 size_{0.5f, 1.f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace eng
