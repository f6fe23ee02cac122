#pragma once
// Text drawn in the world, among the sprites: a letter on a piece of fruit, a "+5" that pops up
// where something was picked up. Interface labels live on a canvas and are laid out in canvas
// units; this one sits at its object's world position, centred on it, sized in world units, and
// sorted with the sprites by layer and order. The engine keeps the model; the front end draws it.
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace eng {

class TextMesh : public ComponentOf<TextMesh> {
public:
  std::string text;
  float fontSize = 1.f;  // height of a line in world units, before the object's scale
  Color color{1, 1, 1, 1};
  int sortingLayer = 0;  // drawn back to front by layer, then by order, among the sprites
  int sortingOrder = 0;
  // Drawn without the object's rotation: a letter on a spinning fruit stays readable.
  bool keepUpright = false;

  bool enabledForDrawing() const { return isActiveAndEnabled() && !text.empty(); }
};

}  // namespace eng
