#pragma once
// The player's knife. (Its contacts and health come with the play loop.)
#include "engine/scene/Component.h"

namespace game {

class PlayerCollision : public eng::ComponentOf<PlayerCollision> {};

}  // namespace game
