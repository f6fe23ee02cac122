#include "engine/scene/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

void SceneManager::add(int index, Builder builder) {
  builders_[index] = [builder = std::move(builder)] { return Stages{builder}; };
}

bool SceneManager::processPending() {
  if (loading()) {
    runStage();
    return true;
  }
  if (!pending_) return false;
  const int index = *pending_;
  pending_.reset();
  // A scene of one stage is torn down and built in the same frame; a staged one starts building
  // in the next, so the teardown has a frame of its own.
  if (start(index) && stages_.size() == 1) runStage();
  return true;
}

void SceneManager::loadNow(int index) {
  while (loading()) runStage();
  if (!start(index)) return;
  while (loading()) runStage();
}

bool SceneManager::start(int index) {
  auto it = builders_.find(index);
  if (it == builders_.end()) {
    std::string known;
    for (const auto& [i, builder] : builders_) {
      if (!known.empty()) known += ", ";
      known += std::to_string(i);
    }
    world_.log().line("scene " + std::to_string(index) + " is not in the game (scenes: " + known +
                      "); the current scene stays");
    return false;
  }
  world_.destroyAllExceptKept();
  active_ = index;
  ++loads_;
  stages_ = it->second();
  next_ = 0;
  if (stages_.empty()) stages_.push_back([] {});  // an empty scene is still a load that completes
  world_.holdBuild();
  return true;
}

void SceneManager::runStage() {
  Builder stage = std::move(stages_[next_++]);
  world_.beginBuild();
  stage();
  if (!loading()) {
    stages_.clear();
    next_ = 0;
    world_.releaseBuild();  // the endBuild() below wakes the whole scene
  }
  world_.endBuild();
}

}  // namespace eng
