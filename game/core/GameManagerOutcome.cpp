// The level outcome operations of the game controller: failure, revive, completion and the
// navigation that follows them.
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"

namespace game {

void GameManager::LevelFailed() {
  // The revive offer comes with the level outcome; until then a failure is only recorded.
  eng::Engine::get().log.line("LevelFailed");
}

}  // namespace game
