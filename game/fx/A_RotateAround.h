#pragma once
// A steady two-axis tumble in game time: a quarter turn per second about the object's own right
// axis, then the same about its own forward axis as that first turn left it. It stands still while
// the game is paused.
#include "engine/scene/Component.h"

namespace game {

class A_RotateAround : public eng::ComponentOf<A_RotateAround> {
public:
  void update() override;
};

}  // namespace game
