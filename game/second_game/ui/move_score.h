#pragma once
// A picture that flies straight to a target at a steady speed and vanishes on arrival: a reward
// that goes into its counter. A target that is gone leaves the picture nowhere to go, so it
// vanishes at once rather than hang in mid-air.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class move_score : public eng::ComponentOf<move_score> {
public:
  // --- scene data ---
  eng::ObjectRef target;
  float speed = 0;  // units per second

  void update() override;
};

}  // namespace game
