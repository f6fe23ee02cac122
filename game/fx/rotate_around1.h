#pragma once
// A prop that spins about its own z axis by a fixed angle every frame, the other way round from
// RoutateObject for the same speed.
#include "engine/scene/Component.h"

namespace game {

class rotate_around1 : public eng::ComponentOf<rotate_around1> {
public:
  float speed = 0.f;  // degrees per frame, clockwise on screen

  void update() override;
};

}  // namespace game
