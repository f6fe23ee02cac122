#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2DOf<CircleCollider2D> {
public:
  float radius = 0.5f;  // scaled by the larger of the object's x and y scale

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;
};

}  // namespace eng
