#pragma once
// Who may touch whom in the main game. Without this every pair of nearby colliders (fruit beside
// fruit, hurdle beside fruit) would be tested every physics step for nothing: only the knife, the
// jug and the removal zone care what meets them.
#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace scenes::layers {

inline constexpr uint16_t kDefault = 1u << 0;    // anything not sorted below
inline constexpr uint16_t kKnife = 1u << 1;
inline constexpr uint16_t kPlayThing = 1u << 2;  // fruit, hurdles, bombs, hearts, the bee
inline constexpr uint16_t kHalf = 1u << 3;
inline constexpr uint16_t kJug = 1u << 4;
inline constexpr uint16_t kZone = 1u << 5;       // the removal zone below the screen
inline constexpr uint16_t kBoss = 1u << 6;       // the boss's body
inline constexpr uint16_t kBullet = 1u << 7;     // the boss's bullets
// The pieces of a shattered picture knock into each other and nothing else.
inline constexpr uint16_t kFragment = 1u << 15;

inline void knife(eng::Collider2D& c) {
  c.setCategoryBits(kKnife);
  c.setMaskBits(uint16_t(0xFFFF & ~(kHalf | kJug | kZone)));
}
inline void playThing(eng::Collider2D& c) {
  c.setCategoryBits(kPlayThing);
  c.setMaskBits(kKnife | kZone | kDefault);
}
inline void half(eng::Collider2D& c) {
  c.setCategoryBits(kHalf);
  c.setMaskBits(kJug);
}
inline void jug(eng::Collider2D& c) {
  c.setCategoryBits(kJug);
  c.setMaskBits(kHalf);
}
// The boss's body and bullets only matter to the knife.
inline void boss(eng::Collider2D& c) {
  c.setCategoryBits(kBoss);
  c.setMaskBits(kKnife);
}
inline void bullet(eng::Collider2D& c) {
  c.setCategoryBits(kBullet);
  c.setMaskBits(kKnife);
}
inline void zone(eng::Collider2D& c) {
  c.setCategoryBits(kZone);
  c.setMaskBits(kPlayThing);
}

}  // namespace scenes::layers
