#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2DOf<BoxCollider2D> {
public:
  glm::vec2 size{1.f, 1.f};  // width and height in the object's space

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;
};

}  // namespace eng
