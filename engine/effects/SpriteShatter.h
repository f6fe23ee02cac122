#pragma once
// Breaks its object's sprite into physics fragments: a grid of columns x rows pieces, each a root
// object with its part of the art (SpriteRenderer::uvRect), a box collider the size of that part
// and a dynamic Rigidbody2D, placed and turned exactly where the part was drawn, in the same tint
// and sorting. The shattered object then goes at the end of the frame, with its subtree.
//
// The pieces are placed as the front ends draw the sprite, from the object's whole world matrix:
// the turn of its x axis, the lengths of both axes, and a mirror (a negative scale, or a half
// turn about a screen axis) read as a horizontal flip. So a sprite under turned, scaled or
// mirrored parents breaks where it is seen. A sprite that draws through a material breaks into
// plain pieces of the material's tint (pieces never scroll).
//
// Pieces whose centre lies outside the ellipse inscribed in the sprite are left out when
// skipCorners is set: most art is round and its corners are empty, so they would be invisible
// bodies. Pieces fall with gravity, collide only as the filter says (by default with each other),
// weigh their area times `density`, and spin at a random rate of up to `spin` degrees per second,
// drawn from the engine's generator in a fixed order so runs replay. An explosion is a separate
// call (ExplosionField::explodeAt): a shatter alone lets the pieces drop.
//
// Breaking an object with no sprite, or one already broken, changes nothing and says so once.
#include <cstdint>
#include <span>

#include "engine/scene/Component.h"

namespace eng {

class SpriteShatter : public ComponentOf<SpriteShatter> {
public:
  int columns = 4, rows = 4;
  float lifetime = 2.5f;     // of each fragment
  float fadeSeconds = 0.8f;  // the end of the lifetime over which a fragment fades out
  bool skipCorners = true;
  // The fragments' collision filter.
  uint16_t categoryBits = 0x8000, maskBits = 0x8000;
  float density = 1.f;  // kg per square unit
  float spin = 180.f;   // largest angular speed of a fragment, degrees per second, either way

  void shatter();

  std::span<const Operation> operations() const override;

private:
  void fault(const char* what);
  bool shattered_ = false;
  bool warned_ = false;
};

}  // namespace eng
