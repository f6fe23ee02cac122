#include "engine/physics/CapsuleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace eng {

int CapsuleCollider2D::shapeParts(glm::vec2 scale, detail::ShapeParts& out) const {
  const glm::vec2 extent = glm::abs(size_ * scale);
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float radius = std::max((vertical ? extent.x : extent.y) * 0.5f, b2_linearSlop);
  // The straight part between the two end circles; a capsule shorter than it is wide is a circle,
  // and the box in it keeps a sliver of length because Box2D rejects degenerate polygons.
  const float straight = std::max((vertical ? extent.y : extent.x) * 0.5f - radius, b2_linearSlop);
  const glm::vec2 axis = vertical ? glm::vec2(0.f, straight) : glm::vec2(straight, 0.f);
  const glm::vec2 half = vertical ? glm::vec2(radius, straight) : glm::vec2(straight, radius);
  const glm::vec2 c = offset() * scale;
  out[0] = {detail::ShapePart::Box, c, half, 0.f, 0.f};
  out[1] = {detail::ShapePart::Circle, c + axis, glm::vec2(0.f), radius, 0.f};
  out[2] = {detail::ShapePart::Circle, c - axis, glm::vec2(0.f), radius, 0.f};
  return 3;
}

}  // namespace eng
