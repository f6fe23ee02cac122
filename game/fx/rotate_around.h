#pragma once
// A prop that turns about its own y axis by a fixed angle every frame: a sprite seen edge-on
// half of the time, like a coin flipping.
#include "engine/scene/Component.h"

namespace game {

class rotate_around : public eng::ComponentOf<rotate_around> {
public:
  float speed = 0.f;  // degrees per frame, clockwise seen from above the y axis

  void update() override;
};

}  // namespace game
