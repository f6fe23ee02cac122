#pragma once
// How a cut fruit's halves fly to the jug's target, shared by both kinds of fruit.
#include <glm/glm.hpp>

namespace game::half_flight {

// A half set down on the target is read back through its parents' transforms, and that round trip
// rounds by more the farther those parents sit from the origin (a fruit cut far down its scrolling
// container): at 30 units it misses the target by over 1e-5, and a half held to that bound hovered
// at the jug for ever, its fruit never ended and its juice never poured. A thousandth of a unit is
// far above the rounding and far below a frame's flight.
constexpr float kArrivalDistance = 1e-3f;

// The halves fly in the plane of the screen; how far the target sits behind it does not matter.
inline bool arrived(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 d = glm::vec2(a) - glm::vec2(b);
  return glm::dot(d, d) < kArrivalDistance * kArrivalDistance;
}

inline glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
  const glm::vec2 d = to - from;
  const float len = glm::length(d);
  if (len <= maxStep || len == 0.f) return to;
  return from + d / len * maxStep;
}

}  // namespace game::half_flight
