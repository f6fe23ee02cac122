/*
 * Describes the collider as one circle, which stays round under uneven scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace eng {

int CircleCollider2D::shapeParts(glm::vec2 scale, detail::ShapeParts& out) const {
  // Scale (2, -3) gives 3, so a radius of 0.5 becomes 1.5.
  const float s = std::max(std::abs(scale.x), std::abs(scale.y));
  out[0] = {detail::ShapePart::Circle, offset() * scale, glm::vec2(0.f), std::max(std::abs(radius_) * s, b2_linearSlop),
            0.f};
  return 1;
}

}  // namespace eng
