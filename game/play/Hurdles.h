#pragma once
// Moves its object straight down the screen in world space, whatever the object's own rotation:
// hurdles drift a little faster than the level that carries them.
#include "engine/scene/Component.h"

namespace game {

class Hurdles : public eng::ComponentOf<Hurdles> {
public:
  float moveSpeed = 1.f;  // world units per second

  void update() override;
};

}  // namespace game
