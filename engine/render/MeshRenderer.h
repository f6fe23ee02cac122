#pragma once
// A textured quad in world space drawn with a material: scrolling backdrops and fruit models of
// the second game. Sorted with the sprites by layer and order.
#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
  Material material;
  glm::vec2 size{1.f, 1.f};  // world units at scale 1
  int sortingLayer = 0;
  int sortingOrder = 0;
};

}  // namespace eng
