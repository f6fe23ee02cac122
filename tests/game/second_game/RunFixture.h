#pragma once
// The run's controller on "MyGameManager" over an in-memory store, with the class-level state of
// a fresh start; the pieces a test needs are added to it before build().
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/ui/canves_click.h"
#include "support/EngineFixture.h"

namespace test {

struct RunFixture : EngineFixture {
  eng::Object* gmObj = nullptr;
  game::MyGameManager* gm = nullptr;

  RunFixture() {
    resetClassState();
    world().beginBuild();
    gmObj = &world().create("MyGameManager");
    gm = &gmObj->add<game::MyGameManager>();
    gm->sound = gmObj->add<eng::AudioSource>();
  }
  ~RunFixture() override { resetClassState(); }

  static void resetClassState() {
    game::MyGameManager::resetClassState();
    game::canves_click::Fromrestart = false;
  }

  // Wakes what was built and runs the first frame.
  void build() {
    world().endBuild();
    frame();
  }

  eng::Object& plain(std::string name, bool active = true) {
    eng::Object& o = world().create(std::move(name));
    o.setActive(active);
    return o;
  }
  eng::Image& fillImage(std::string name, float fill) {
    eng::Image& img = world().create(std::move(name)).add<eng::Image>();
    img.fillMethod = eng::FillMethod::Vertical;
    img.setFillAmount(fill);
    return img;
  }
  eng::SettingsStore& prefs() { return engine.settings; }
};

}  // namespace test
