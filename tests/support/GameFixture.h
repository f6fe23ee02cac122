#pragma once
// The real main-game scene on an in-memory store, with the process-wide state of a fresh start.
#include "engine/scene/Object.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

namespace test {

struct GameFixture : EngineFixture {
  GameFixture() { game::GameManager::resetClassState(); }
  ~GameFixture() override { game::GameManager::resetClassState(); }

  // Loads scene 0 as a start of the game does, and runs its first frame.
  void startGame() {
    scenes::registerScenes(engine);
    engine.scenes.loadNow(0);
    frame();
  }
  // Next level, restart and home reload the scene at the next frame; its build takes a few
  // frames more, and this returns after the frame in which the new scene woke.
  void reload() {
    engine.scenes.reload();
    frame();
    finishLoading();
  }
  void loadScene(int index) {
    engine.scenes.load(index);
    frame();
    finishLoading();
  }
  void finishLoading() {
    while (engine.scenes.loading()) frame();
  }
  game::GameManager& gm() { return *world().findWithTag("GameManager")->get<game::GameManager>(); }
  eng::Object& obj(std::string_view path) {
    eng::Object* o = world().findAny(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool active(std::string_view path) { return obj(path).activeInHierarchy(); }
  eng::SettingsStore& prefs() { return engine.settings; }
};

}  // namespace test
