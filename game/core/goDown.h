#pragma once
// The descent controller: moves the level's container down past the knife.
// (Its speed-up comes with the play loop; for now it only holds the flag play start clears.)
#include "engine/scene/Component.h"

namespace game {

class goDown : public eng::ComponentOf<goDown> {
public:
  bool stop = true;  // while true the container stays still
  float gmSpeed = 0.f;
  float SgmSpeed = 0.f;
};

}  // namespace game
