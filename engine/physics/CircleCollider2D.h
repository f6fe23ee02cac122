#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2DOf<CircleCollider2D> {
public:
  float radius() const { return radius_; }  // scaled by the larger of the object's x and y scale
  void setRadius(float radius) { changeShape(radius_, radius); }

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;

private:
  float radius_ = 0.5f;
};

}  // namespace eng
