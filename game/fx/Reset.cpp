/*
 * Asks the engine for a scene reload when R goes down.
 */
#include "game/fx/Reset.h"

#include "engine/core/Engine.h"

namespace game {

void Reset::update() {
  eng::Engine& e = eng::Engine::get();
  if (e.input.keyDown(eng::Key::R)) e.scenes.reload();
}

}  // namespace game
