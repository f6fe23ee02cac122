#pragma once
// Who may touch whom in the main game. Without this every pair of nearby colliders (fruit beside
// fruit, hurdle beside fruit) would be tested every physics step for nothing: only the knife, the
// jug and the removal zone care what meets them.
#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace scenes::layers {

inline constexpr uint16_t kDefault = 1u << 0;    // anything not sorted below (boss parts, bullets)
inline constexpr uint16_t kKnife = 1u << 1;
inline constexpr uint16_t kPlayThing = 1u << 2;  // fruit, hurdles, bombs, hearts, the bee
inline constexpr uint16_t kHalf = 1u << 3;
inline constexpr uint16_t kJug = 1u << 4;
inline constexpr uint16_t kZone = 1u << 5;       // the removal zone below the screen

inline void knife(eng::Collider2D& c) {
  c.categoryBits = kKnife;
  c.maskBits = uint16_t(0xFFFF & ~(kHalf | kJug | kZone));
}
inline void playThing(eng::Collider2D& c) {
  c.categoryBits = kPlayThing;
  c.maskBits = kKnife | kZone | kDefault;
}
inline void half(eng::Collider2D& c) {
  c.categoryBits = kHalf;
  c.maskBits = kJug;
}
inline void jug(eng::Collider2D& c) {
  c.categoryBits = kJug;
  c.maskBits = kHalf;
}
inline void zone(eng::Collider2D& c) {
  c.categoryBits = kZone;
  c.maskBits = kPlayThing;
}

}  // namespace scenes::layers
