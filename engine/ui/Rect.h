#pragma once
// An axis-aligned rectangle, the unit of interface layout. Half-open: a point on the right or top
// edge belongs to the neighbour, so two widgets that touch never both take one press.
#include <algorithm>

#include <glm/glm.hpp>

namespace eng {

struct Rect {
  glm::vec2 min{0.f};
  glm::vec2 size{0.f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 centre() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }

  static Rect fromCorners(glm::vec2 a, glm::vec2 b) { return {glm::min(a, b), glm::abs(b - a)}; }
  Rect intersect(const Rect& o) const {
    const glm::vec2 lo = glm::max(min, o.min);
    const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return {lo, hi - lo};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
