#pragma once
// What a front end draws for an object in world space: a named sprite from the art catalogue,
// tinted, sorted by layer and order. The engine only keeps the model; drawing is the front end's.
//
// A renderer may draw only part of its art (uvRect): the pieces of a shattered sprite each show
// their own part, so together they still look like the picture they came from. The part is
// stretched over `size`, so a quarter of the art drawn at a quarter of the size looks exactly as
// that part did in the whole (front ends cut it from the whole art at the whole size, so a piece
// is as sharp as the sprite was).
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace eng {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
  std::string sprite;              // catalogue name; empty draws nothing
  Color color{1, 1, 1, 1};
  glm::vec2 size{1.f, 1.f};        // world units at scale 1, of the part that is drawn
  // The part of the art drawn: (u0, v0, u1, v1) as fractions of the art's width and height from
  // its bottom left, y up as in the world. The flips mirror that part within the quad.
  glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
  int sortingLayer = 0;            // drawn back to front by layer, then by order
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  // Drawn with the sprite as its texture; a material's colour multiplies the tint and its offset
  // scrolls the texture. A material that scrolls or repeats its texture always covers the quad with
  // the whole art: uvRect is ignored then.
  Material material;
  bool useMaterial = false;
  bool enabledForDrawing() const { return isActiveAndEnabled() && !sprite.empty(); }
};

}  // namespace eng
