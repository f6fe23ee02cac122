#pragma once
// The knife-return effect: flies to the knife, shows the knife again on arrival and removes
// itself in that same frame.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PlayerCollision;

class moveToPlayer : public eng::ComponentOf<moveToPlayer> {
public:
  eng::ObjectRef target;  // the knife's place
  float speed = 10.f;     // world units per second
  eng::Ref<PlayerCollision> playerCol;

  void update() override;
};

}  // namespace game
