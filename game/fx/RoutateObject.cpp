#include "game/fx/RoutateObject.h"

#include "engine/scene/Transform.h"

namespace game {

// Per frame, not per second: the props were tuned that way, and they keep turning while the game
// is paused at time scale 0, so a paused screen still looks alive.
void RoutateObject::update() { transform().rotateZ(speed); }

}  // namespace game
