/*
 * Sets the lock picture once, in start(), so a key stored later shows only when a new component
 * starts.
 */
#include "game/second_game/ui/KnifeLocking.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace game {

void KnifeLocking::start() {
  if (object().children().empty()) {
    eng::Engine::get().log.line("config fault: KnifeLocking on \"" + object().path() +
                                "\" has no lock picture; give the object the lock as its first child");
    return;
  }
  // Replaces any value from the scene, so the lock has to stay first among the children.
  locks = object().children().front();
  switch (eng::Engine::get().settings.getInt(knifeUnlocked)) {
    case 0:
      locks->setActive(true);
      break;
    case 1:
      locks->setActive(false);
      break;
    default:
      break;
  }
}

}  // namespace game
