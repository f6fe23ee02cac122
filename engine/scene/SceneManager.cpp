#include "engine/scene/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

bool SceneManager::processPending() {
  if (!pending_) return false;
  const int index = *pending_;
  pending_.reset();
  loadNow(index);
  return true;
}

void SceneManager::loadNow(int index) {
  auto it = builders_.find(index);
  if (it == builders_.end()) {
    std::string known;
    for (const auto& [i, builder] : builders_) known += (known.empty() ? "" : ", ") + std::to_string(i);
    world_.log().line("scene " + std::to_string(index) + " is not in the game (scenes: " + known +
                      "); the current scene stays");
    return;
  }
  world_.destroyAllExceptKept();
  active_ = index;
  ++loads_;
  world_.beginBuild();
  it->second();
  world_.endBuild();
}

}  // namespace eng
