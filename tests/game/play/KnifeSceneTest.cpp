/*
 * Builds the knife and the hazards with the scene builders and checks them working together: the
 * chosen sprite, the effect of contacts, the bee's death and steering by drag. The fixture wires
 * the scene between beginBuild and endBuild, runs one frame and then switches isPlaying on; tests
 * reach the built objects through the two structs the builders return. Contacts are made by
 * placing objects on one another and running frames, drags by passing pointer events to a tick.
 * Rows share one scene, so the tables reset health, knife position and time scale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"
#include "game/play/PlayerCollision.h"
#include "game/play/stopAndPlayDeath.h"
#include "game/ui/Store.h"
#include "scenes/Build.h"
#include "scenes/KnifeAndHazards.h"
#include "support/EngineFixture.h"

namespace {

using Type = eng::PointerEvent::Type;

constexpr glm::vec3 kKnifeHome{0.f, -4.5f, 0.f};

// The knife and its hazards as the main game's builder makes them, in a small scene of their own:
// a camera that sees 20 units top to bottom on a 1080 x 1920 screen, the game controller, the
// store, a canvas with the HUD, the backdrop and the player object as the main scene has them.
struct KnifeSceneTest : test::EngineFixture {
  game::GameManager* gm = nullptr;
  game::Store* store = nullptr;
  eng::Object* player = nullptr;
  eng::Object* canvasObj = nullptr;
  scenes::KnifeParts knife;
  scenes::HazardTemplates hazards;

  KnifeSceneTest() { game::GameManager::resetClassState(); }
  ~KnifeSceneTest() override { game::GameManager::resetClassState(); }

  void SetUp() override {
    engine.settings.setFloat("versionControl", 1.2f);
    engine.settings.setInt("tutMode", 0);
    // A zero-based index into store->knife: 1 picks knife_7. The player is built with knife_0, so
    // a knife_7 seen later proves the choice was applied.
    engine.settings.setInt("selectedKnife", 1);
    eng::World& w = world();
    w.beginBuild();
    mainCamera(10.f);
    eng::Object& background = scenes::sprite(w, nullptr, "Background", {0.f, 0.f, 5.f}, "bg_kitchen", {12.f, 21.5f});

    eng::Object& gmObj = w.create("GameManager");
    gmObj.setTag("GameManager");
    gm = &gmObj.add<game::GameManager>();
    store = &w.create("st").add<game::Store>();
    store->knife = {"knife_0", "knife_7"};
    gm->st = *store;

    player = &scenes::sprite(w, nullptr, "player", kKnifeHome, "knife_0", {0.9f, 3.6f}, 5);
    player->setTag("Player");
    auto& capsule = player->add<eng::CapsuleCollider2D>();
    capsule.setSize({0.5f, 3.4f});
    capsule.setIsTrigger(true);
    gm->playerCollider = capsule;
    gm->pc = player->add<game::PlayerCollision>();
    store->selectedKnife = *player;

    canvasObj = &scenes::canvas(w, "Canvas", 0);
    eng::Object& hud = scenes::group(*canvasObj, "HUDPanel");
    auto& tc = w.create("tutorials").add<game::TutorialController>();
    knife = scenes::buildKnife(w, *player, *gm, hud, &background, &tc);
    hazards = scenes::buildHazardTemplates(w, *canvasObj, &tc);
    w.endBuild();
    frame();
    gm->isPlaying = true;
  }

  game::PlayerCollision& pc() { return *knife.pc; }
  void runFor(double seconds) { runUntil(engine.time.unscaledTime + seconds); }
  // Runs a single tick with these events, so that press, move and release can fall in different
  // frames.
  void frameWith(std::vector<eng::PointerEvent> events) {
    eng::FrameInput in;
    in.pointer = std::move(events);
    engine.tick(in);
  }
};

TEST_F(KnifeSceneTest, TheChosenKnifeShowsOnTheSpinningBladeAndOnTheFallingKnife) {
  EXPECT_EQ(knife.knifeImage->get<eng::SpriteRenderer>()->sprite, "knife_7");
  EXPECT_EQ(knife.goDownObj->get<eng::SpriteRenderer>()->sprite, "knife_7");
  EXPECT_FALSE(player->get<eng::SpriteRenderer>()->enabledForDrawing()) << "drawn once, by the blade";
  const float before = knife.knifeImage->transform.angleZ();
  frames(6);
  EXPECT_NE(knife.knifeImage->transform.angleZ(), before);
  EXPECT_EQ(player->transform.angleZ(), 0.f) << "only the blade turns; the knife's collider stays upright";
}

TEST_F(KnifeSceneTest, TheBuiltHazardsMeetTheKnifeAndTheRemovalZoneAsTheirTagsSay) {
  struct Row {
    const char* name;
    std::function<eng::Object*()> which;
    bool atZone;   // else on the knife
    // Starting at 40 leaves room both ways: a hit shows as 20 and a heart as 100.
    float health;  // from 40
    bool gone;
  };
  const std::vector<Row> rows = {
      {"a hurdle hurts", [&] { return hazards.hurdles[0]; }, false, 20, true},
      {"the third hurdle hurts", [&] { return hazards.hurdles[2]; }, false, 20, true},
      {"a bomb hurts", [&] { return hazards.bomb; }, false, 20, true},
      {"a heart heals", [&] { return hazards.heart; }, false, 100, true},
      {"a hurdle that got past is removed", [&] { return hazards.hurdles[1]; }, true, 40, true},
      {"a heart that got past is removed", [&] { return hazards.heart; }, true, 40, true},
      {"a bomb falls on past the zone", [&] { return hazards.bomb; }, true, 40, false},
  };
  const glm::vec3 zone = hazards.removalZone->transform.position();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pc().playerHealth = 40;
    const glm::vec3 at = row.atZone ? zone : player->transform.position();
    // glm's quaternion constructor takes w first, so this is no rotation. The copy is held by ref
    // because a contact may destroy it.
    eng::ObjectRef copy = world().instantiate(*row.which(), at, glm::quat(1.f, 0.f, 0.f, 0.f));
    frames(3);
    EXPECT_FLOAT_EQ(pc().playerHealth, row.health);
    EXPECT_EQ(!copy.isValid(), row.gone);
    if (copy) world().destroy(*copy);
    frame();
  }
  // The bomb struck in the third row; the four rows after it ran four frames each, so the blast
  // has lasted at least sixteen frames.
  EXPECT_TRUE(pc().Boom->activeSelf()) << "the bomb's blast is still showing";
}

TEST_F(KnifeSceneTest, TheBeeArmsFliesIntoTheBladeDiesAndIsGoneTwoSecondsLater) {
  eng::Object& bee = *hazards.bee;
  auto& anim = *bee.get<eng::Animator>();
  auto& life = *bee.get<game::stopAndPlayDeath>();
  bee.setActive(true);
  runFor(2.1);  // armed by now
  // Chase the bee with the knife until the blade meets it.
  const int vibrations = engine.platform.vibrations();
  // A rise in the vibration count marks the hit. The limit of 120 frames turns a miss into a
  // failed assertion instead of an endless loop.
  for (int i = 0; i < 120 && engine.platform.vibrations() == vibrations; ++i) {
    player->transform.setPosition(bee.transform.position());
    frame();
  }
  ASSERT_GT(engine.platform.vibrations(), vibrations) << "the knife never met the bee";
  frames(2);
  EXPECT_TRUE(anim.isInState("Die"));
  // The bee had been flying for over two seconds, so a ctime this small means the death started
  // the clock again.
  EXPECT_LT(life.ctime, 0.1f) << "the fall ran the death hook";
  EXPECT_FLOAT_EQ(pc().playerHealth, 80);
  player->transform.setPosition(kKnifeHome);
  // With the two frames above this comes to about 1.93 s after the hit, and the next wait takes it
  // to about 2.13 s, either side of the two seconds.
  runFor(1.9);
  EXPECT_TRUE(bee.activeSelf());
  runFor(0.2);
  EXPECT_FALSE(bee.activeSelf());
}

TEST_F(KnifeSceneTest, ADragMovesTheKnifeAsFarInTheWorldUntilTheScreenEdge) {
  // The view is 11.25 units wide over 1080 pixels; the blade is 0.9 x 3.6.
  eng::Object& button = scenes::image(*canvasObj, "button", {540, 1500, 400, 200}, "").object();
  struct Row {
    const char* name;
    // Pixels, with y growing upward. One unit is 1920 / 20 = 96 pixels, so 108 across is 1.125
    // units and 192 up takes y from -4.5 to -2.5.
    glm::vec2 press, release;
    bool frozen;
    glm::vec2 expected;
  };
  // At the sides the limit is half the blade's length, 1.8, since the spinning blade reaches that
  // far from its centre: 5.625 - 1.8 = 3.825. Without it the 980-pixel drag would end at about
  // 10.2. Above and below, a full length of 3.6 is kept, with 1.5 more at the bottom, which gives
  // 6.4 and -4.9.
  const Row rows[] = {
      {"a tenth of the screen across", {540, 400}, {648, 400}, false, {1.125f, -4.5f}},
      {"up and to the left", {540, 400}, {432, 592}, false, {-1.125f, -2.5f}},
      {"far right keeps the whole spinning blade on screen", {100, 400}, {1080, 400}, false, {5.625f - 1.8f, -4.5f}},
      {"far down stops a blade and the jug's room above the bottom",
       {540, 900},
       {540, 0},
       false,
       {0.f, 3.6f + 1.5f - 10.f}},
      {"far up stops a blade below the top", {540, 100}, {540, 1900}, false, {0.f, 10.f - 3.6f}},
      {"a drag that began on a button is not steering", {540, 1500}, {648, 1500}, false, {0.f, -4.5f}},
      {"a frozen game holds the knife", {540, 400}, {648, 400}, true, {0.f, -4.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    player->transform.setLocalPosition(kKnifeHome);
    engine.time.setTimeScale(row.frozen ? 0 : 1);
    frame();
    frameWith({{Type::Down, row.press}});
    frameWith({{Type::Move, row.release}});
    // The release repeats the move's position, so it must not carry the knife any further.
    frameWith({{Type::Up, row.release}});
    EXPECT_NEAR(player->transform.position().x, row.expected.x, 1e-4f);
    EXPECT_NEAR(player->transform.position().y, row.expected.y, 1e-4f);
  }
  world().destroy(button);
}

}  // namespace
