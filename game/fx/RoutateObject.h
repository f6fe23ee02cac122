#pragma once
// A prop that spins about its own z axis by a fixed angle every frame.
#include "engine/scene/Component.h"

namespace game {

class RoutateObject : public eng::ComponentOf<RoutateObject> {
public:
  float speed = 1.f;  // degrees per frame

  void update() override;
};

}  // namespace game
