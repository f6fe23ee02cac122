#pragma once
// Keeps its object inside the screen after all per-frame work has moved it: half the sprite's
// width from the side edges, its height from the top, and 1.5 units of room above the bottom
// edge for the jug. While a boss is in play the top limit comes 1.9 units lower, clear of the
// boss's health display.
//
// The limits assume a camera centred on the world origin, as the main game's is.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

namespace game {

class AliBoundariesOrthographic : public eng::ComponentOf<AliBoundariesOrthographic> {
public:
  eng::Ref<eng::Camera> MainCamera;
  eng::Ref<eng::SpriteRenderer> sp;
  glm::vec2 screenBounds{0.f};  // world point of the screen's top-right corner
  float objectWidth = 0.f;      // half the sprite's width
  float objectHeight = 0.f;     // the sprite's full height

  void start() override;
  void lateUpdate() override;
};

}  // namespace game
