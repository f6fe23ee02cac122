#pragma once
// The run's real panels over a small stand-in for the field: the run controller on
// "MyGameManager" and a knife with its mover, on an in-memory store, with the class-level state
// of a fresh start.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/canves_click.h"
#include "scenes/RunPanels.h"
#include "scenes/SoundCatalogue.h"
#include "support/EngineFixture.h"

namespace test {

struct RunPanelsFixture : EngineFixture {
  game::MyGameManager* gm = nullptr;
  game::canves_click* cc = nullptr;

  RunPanelsFixture() { resetClassState(); }
  ~RunPanelsFixture() override { resetClassState(); }

  static void resetClassState() {
    game::MyGameManager::resetClassState();
    game::canves_click::Fromrestart = false;
  }

  // Builds the run's panels; the store may be seeded before.
  void build() {
    world().beginBuild();
    eng::Object& gmObj = world().create("MyGameManager");
    gm = &gmObj.add<game::MyGameManager>();
    gm->sound = gmObj.add<eng::AudioSource>();
    eng::Object& player = world().create("player");
    player.add<game::SASPlayer>();
    gm->player = player;
    scenes::buildRunPanels(world());
    world().endBuild();
    cc = world().findAny("RunCanvas")->get<game::canves_click>();
    frame();
  }

  eng::Object& obj(std::string_view path) {
    eng::Object* o = world().findAny(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool shown(std::string_view path) { return obj(path).activeInHierarchy(); }
  eng::SettingsStore& prefs() { return engine.settings; }
  // One frame with the back key pressed, then one with it released.
  void backKey() {
    eng::FrameInput press;
    press.keys.push_back({eng::Key::Escape, true});
    engine.tick(press);
    eng::FrameInput release;
    release.keys.push_back({eng::Key::Escape, false});
    engine.tick(release);
  }
};

}  // namespace test
