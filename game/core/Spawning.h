#pragma once
// The spawn director: brings fruit, hurdles and pick-ups onto the level once it is activated.
// (Its schedule comes with the play loop; play start activates its object.)
#include "engine/scene/Component.h"

namespace game {

class Spawning : public eng::ComponentOf<Spawning> {};

}  // namespace game
