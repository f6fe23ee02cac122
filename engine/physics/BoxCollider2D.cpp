/*
 * Describes the collider as one box: its half extents ignore the scale's sign, while the offset
 * keeps it and so mirrors.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace eng {

int BoxCollider2D::shapeParts(glm::vec2 scale, detail::ShapeParts& out) const {
  // Box2D rejects degenerate polygons.
  const glm::vec2 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec2(b2_linearSlop));
  out[0] = {detail::ShapePart::Box, offset() * scale, half, 0.f, 0.f};
  return 1;
}

}  // namespace eng
