#pragma once
// An object that flies to the top-right corner of the screen. On creation it places the corner
// marker (the object tagged "Target22") at the corner the main camera shows, then moves straight
// at it in game time, arriving without overshooting and staying there.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class moveTowardsTop : public eng::ComponentOf<moveTowardsTop> {
public:
  eng::ObjectRef target;  // found on creation by its tag

  void awake() override;
  void update() override;

private:
  float speed = 40.f;  // world units per second
};

}  // namespace game
