#pragma once
// What a front end draws for an object in world space: a named sprite from the art catalogue,
// tinted, sorted by layer and order. The engine only keeps the model; drawing is the front end's.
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
  glm::vec2 size{1.f, 1.f};        // world units at scale 1
  int sortingLayer = 0;            // drawn back to front by layer, then by order
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  // Drawn with the sprite as its texture; a material's colour multiplies the tint and its offset
  // scrolls the texture.
  Material material;
  bool useMaterial = false;
  bool enabledForDrawing() const { return isActiveAndEnabled() && !sprite.empty(); }
};

}  // namespace eng
