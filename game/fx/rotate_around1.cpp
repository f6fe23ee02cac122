#include "game/fx/rotate_around1.h"

#include "engine/scene/Transform.h"

namespace game {

// Per frame, not per second, as the other prop rotators: it keeps turning while play is paused.
void rotate_around1::update() { transform().rotateZ(-speed); }

}  // namespace game
