#pragma once
// The jug and its customers as the main scene builds them, around a bare controller, a camera, a
// HUD and the bee; and fruit halves to pour into the jug through real trigger contacts.
//
// Frames are 0.02 s, one physics step each, so halves made between two frames all fall in at the
// next frame's step, before that frame's updates: exactly how several halves arrive together.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "scenes/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "game/core/GameManager.h"
#include "game/play/CharacterManager.h"
#include "game/play/JugFill.h"
#include "game/play/JuiceColour.h"
#include "scenes/JugAndCustomers.h"
#include "support/EngineFixture.h"

namespace test {

inline constexpr double kStep = 0.02;

// Stands in for a fruit's holder: all the jug asks of it is its juice.
struct Holder : eng::ComponentOf<Holder>, game::JuiceColour {
  eng::Color juice;
  explicit Holder(eng::Color c = {}) : juice(c) {}
  eng::Color juiceColour() const override { return juice; }
};

struct JugAndCustomersFixture : EngineFixture {

  game::GameManager* gm = nullptr;
  eng::Object* jug = nullptr;
  eng::Object* canvas = nullptr;
  eng::Object* bee = nullptr;
  scenes::JugAndCustomers parts;

  JugAndCustomersFixture() {
    game::GameManager::resetClassState();
    engine.audio.registerClip("glass", 0.5);
    engine.audio.registerClip("praise", 1.0);
  }
  ~JugAndCustomersFixture() override { game::GameManager::resetClassState(); }

  void SetUp() override { build(); }
  // The scene data must be sound: a misnamed parameter, state or operation is logged, not thrown.
  void TearDown() override {
    for (const std::string& line : engine.log.lines())
      if (line.rfind("analytics:", 0) != 0) ADD_FAILURE() << "logged: " << line;
    EngineFixture::TearDown();
  }

  // A fresh level: everything built again, the store and class-level state kept.
  void build() {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", 1);
    if (!prefs().hasKey("coins")) prefs().setInt("coins", 100);

    world().beginBuild();
    mainCamera(10.f);

    eng::Object& g = world().create("GameManager");
    g.setTag("GameManager");
    gm = &g.add<game::GameManager>();
    jug = &world().create("jug");
    eng::Object& target = world().create("Target", jug);
    target.setTag("Target");
    target.transform.setLocalPosition({0.f, 0.6f, 0.f});
    gm->jug = *jug;
    canvas = &world().create("Canvas");
    gm->HUDPanel = world().create("HUDPanel", canvas);
    bee = &world().create("BeeHurdle");
    bee->setActive(false);
    parts = scenes::buildJugAndCustomers(world(), *gm, *canvas, bee);
    world().endBuild();
    frame(kStep);
  }

  void rebuild() {
    for (eng::Object* root : std::vector<eng::Object*>(world().roots())) world().destroy(*root);
    world().flushDestroyed();
    game::GameManager::resetClassState();
    build();
  }

  eng::SettingsStore& prefs() { return engine.settings; }
  game::JugFill& jf() { return *parts.jf; }
  game::CharacterManager& cm() { return *parts.cm; }
  void step(int n = 1) { frames(n, kStep); }

  // A half of a fruit with this juice, inside the jug's mouth; it falls in at the next step.
  eng::Object& half(eng::Color juice, const char* tag = "HalfCut") {
    eng::Object& holder = world().create("holder");
    holder.add<Holder>(juice);
    eng::Object& h = world().create("half", &holder);
    h.setTag(tag);
    h.transform.setPosition(jug->transform.position());
    auto& box = h.add<eng::BoxCollider2D>();
    box.setSize({0.4f, 0.4f});
    box.setIsTrigger(true);
    // Halves poured by the hundred must not meet each other, only the jug.
    scenes::layers::half(box);
    h.add<eng::Rigidbody2D>().setGravityScale(0.f);
    return holder;
  }
  // n halves at once, then the frame in which they land; the halves go at its end.
  void pour(int n, eng::Color juice = {1, 0.5f, 0, 1}) {
    std::vector<eng::Object*> made;
    for (int k = 0; k < n; ++k) made.push_back(&half(juice));
    step();
    for (eng::Object* o : made) world().destroy(*o);
  }

  std::vector<eng::Object*> presentCustomers() const { return engine.world.findAllWithTag("char"); }
  static bool shown(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }
};

}  // namespace test
