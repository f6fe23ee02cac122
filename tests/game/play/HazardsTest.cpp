/*
 * Drives falling hurdles, the bee, the removal zone and the knife's return effect through an
 * engine world frame by frame, and reads the results back from positions, colliders, voices and
 * object references. The bee tests share a second fixture whose bee stays switched off until a
 * test sends it in, which starts its clocks. Several tests run a table of rows over the same
 * objects, so a row has to restore what the one before it changed. The game manager's class-level
 * state outlives a test and is reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"
#include "game/play/Hurdles.h"
#include "game/play/PlayerCollision.h"
#include "game/play/RemoveFruits.h"
#include "game/play/moveToPlayer.h"
#include "game/play/stopAndPlayDeath.h"
#include "support/EngineFixture.h"

namespace {

struct HazardsTest : test::EngineFixture {
  HazardsTest() { game::GameManager::resetClassState(); }
  ~HazardsTest() override { game::GameManager::resetClassState(); }
  double now() const { return engine.time.time; }
  void runFor(double seconds) { runUntil(engine.time.unscaledTime + seconds); }
};

TEST_F(HazardsTest, AHurdleFallsStraightDownTheScreenWhateverItsTurn) {
  struct Row {
    const char* name;
    float angle;        // the hurdle's own turn, degrees
    float parentAngle;  // the turn of what carries it
  };
  for (const Row& row : std::vector<Row>{{"upright", 0, 0},
                                         {"on its side", 90, 0},
                                         {"upside down", 180, 0},
                                         {"carried by a turned container", 0, 45}}) {
    SCOPED_TRACE(row.name);
    eng::Object& carrier = world().create("carrier");
    carrier.transform.setLocalAngleZ(row.parentAngle);
    eng::Object& hurdle = world().create("hurdle", &carrier);
    // Set in world space and after the carrier's turn: turning the carrier later would swing the
    // hurdle away from (1, 2).
    hurdle.transform.setPosition({1.f, 2.f, 0.f});
    hurdle.transform.setLocalAngleZ(row.angle);
    hurdle.add<game::Hurdles>().moveSpeed = 1.5f;
    // Sixty frames make one second, so a speed of 1.5 takes y from 2 to 0.5. A hurdle that fell
    // along its own axis would, at 90 degrees, end 1.5 units to the side instead, which the x
    // check catches.
    frames(60);
    const glm::vec3 p = hurdle.transform.position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.f - 1.5f, 1e-3f);
    world().destroy(carrier);
    frame();
  }
}

// The bee as the scene keeps it: inactive until the spawn director sends it in.
struct BeeTest : HazardsTest {
  eng::Object* bee = nullptr;
  eng::Object* hint = nullptr;
  game::stopAndPlayDeath* life = nullptr;
  eng::BoxCollider2D* box = nullptr;
  eng::AudioSource* voice = nullptr;
  game::TutorialController* tc = nullptr;
  eng::ClipHandle buzz, death;
  int hintsShown = 0;

  struct HintCounter : eng::ComponentOf<HintCounter> {
    int* shown = nullptr;
    void onEnable() override { ++*shown; }
  };

  void SetUp() override {
    buzz = engine.audio.registerClip("buzz", 1.0);
    death = engine.audio.registerClip("death", 1.0);
    tc = &world().create("tutorial").add<game::TutorialController>();
    hint = &world().create("beeTut");
    // Switched off before the counter is added, because onEnable writes through shown, which is
    // null until the next statement has assigned it.
    hint->setActive(false);
    hint->add<HintCounter>().shown = &hintsShown;
    bee = &world().create("bee");
    auto c = std::make_shared<eng::AnimatorController>();
    c->parameters.emplace_back("die", eng::AnimParamType::Bool);
    c->states.emplace_back("Fly");
    auto& anim = bee->add<eng::Animator>();
    anim.controller = c;
    voice = &bee->add<eng::AudioSource>();
    voice->clip = buzz;
    voice->loop = true;
    life = &bee->add<game::stopAndPlayDeath>();
    life->animBee = anim;
    life->deathSound = death;
    life->beeTut = *hint;
    life->tc = *tc;
    eng::Object& hitbox = world().create("Hitbox", &world().create("Body", bee));
    box = &hitbox.add<eng::BoxCollider2D>();
    box->setEnabled(false);
    life->bxc = *box;
    bee->setActive(false);
    frame();
  }
  bool hintShown() const { return hint->activeSelf(); }
};

// Each row sends the same bee in, acts on it at set times and samples the hint. The six seconds
// run from the latest arrival or death: sent in again at 4 the hint is due at 10, dying at 5 moves
// it to 11, dying at 7 to 13.
TEST_F(BeeTest, TheHintShowsOnceWhenTheBeeHasLivedSixSeconds) {
  struct Step {
    double at;  // seconds since the bee was sent in
    std::function<void()> act;
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    double until;
    std::vector<std::pair<double, bool>> expect;  // (seconds since sent in, hint shown)
    int shownTimes;
  };
  const std::vector<Row> rows = {
      {"never hit: once, at six seconds", {}, 20, {{5.9, false}, {6.1, true}, {20, true}}, 1},
      {"hidden at three seconds: no hint that visit", {{3, [&] { bee->setActive(false); }}}, 10, {{10, false}}, 0},
      {"sent in again after being hidden: a fresh clock",
       {{3, [&] { bee->setActive(false); }}, {4, [&] { bee->setActive(true); }}},
       12,
       {{9.9, false}, {10.1, true}},
       1},
      {"dying at five seconds starts the clock again",
       {{5, [&] { life->playNow(); }}},
       12,
       {{6.5, false}, {10.9, false}, {11.1, true}},
       1},
      {"dying after the hint hides it, and it may show again",
       {{7, [&] { life->playNow(); }}},
       14,
       {{6.5, true}, {7.1, false}, {12.9, false}, {13.1, true}},
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The bee and the hint are shared by all rows, so visibility, count and flag go back to their
    // starting values before the bee is sent in.
    hint->setActive(false);
    hintsShown = 0;
    life->once = false;
    bee->setActive(true);
    const double sentIn = now();
    // Both cursors just move forward, so a row must list its steps and its checks in ascending
    // time.
    size_t nextStep = 0, nextCheck = 0;
    // The extra 0.05 s is three frames, enough for a check placed exactly at until to come due.
    while (now() - sentIn < row.until + 0.05) {
      frame();
      const double t = now() - sentIn;
      while (nextStep < row.steps.size() && t >= row.steps[nextStep].at) row.steps[nextStep++].act();
      // Checks come after the steps of the same frame, so they see what a step due by then has
      // done.
      while (nextCheck < row.expect.size() && t >= row.expect[nextCheck].first) {
        SCOPED_TRACE("at " + std::to_string(row.expect[nextCheck].first) + " s");
        EXPECT_EQ(hintShown(), row.expect[nextCheck].second);
        ++nextCheck;
      }
    }
    EXPECT_EQ(nextCheck, row.expect.size());
    EXPECT_EQ(hintsShown, row.shownTimes);
    bee->setActive(false);
    frame();
  }
}

TEST_F(BeeTest, TheColliderIsArmedTwoSecondsAfterTheBeeArrivesAndThreeAfterItDies) {
  bee->setActive(true);
  runFor(1.95);
  EXPECT_FALSE(box->enabled());
  runFor(0.1);
  EXPECT_TRUE(box->enabled());

  box->setEnabled(false);  // as the scene may switch it off while the bee falls
  life->playNow();
  // Counted from playNow, about 2.05 s after the arrival. Were the clock still the arrival's, the
  // box would come on about 0.95 s into this wait and the next check would fail.
  runFor(2.95);
  EXPECT_FALSE(box->enabled());
  runFor(0.1);
  EXPECT_TRUE(box->enabled());
}

TEST_F(BeeTest, TheDeathHookSilencesTheBuzzPlaysTheDeathAndTellsOnlyATutorial) {
  const auto playing = [&](const eng::ClipHandle& clip) {
    // Searches by clip, so it finds the sound whichever source plays it; stopped voices can still
    // be in the list and are passed over.
    for (const eng::Voice& v : engine.audio.voices())
      if (v.clip == clip && !v.stopped) return true;
    return false;
  };
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "in the tutorial" : "in play");
    game::GameManager::tutorialMode = tutorial;
    tc->t3 = false;
    bee->setActive(true);
    bee->get<eng::Animator>()->setBool("die", true);
    frame();
    ASSERT_TRUE(playing(buzz));
    life->playNow();
    frame();
    EXPECT_FALSE(playing(buzz));
    EXPECT_TRUE(playing(death));
    EXPECT_EQ(tc->t3, tutorial);
    bee->setActive(false);
    frame();
    bee->setActive(true);
    // Read with no frame in between, so the parameter must be down by the time setActive returns.
    EXPECT_FALSE(bee->get<eng::Animator>()->getBool("die")) << "a bee sent in again flies";
    bee->setActive(false);
  }
}

TEST_F(HazardsTest, TheRemovalZoneTakesFruitHurdlesAndHeartsAndLetsBombsAndBeesPass) {
  struct Row {
    const char* name;
    const char* tag;
    bool tutorial;
    bool holderGoes;  // the tagged collider's parent (a fruit's holder)
    bool rootGoes;    // its grandparent (a hurdle's or heart's root)
    bool hurdleStepDone;
  };
  const Row rows[] = {
      {"fruit: its holder goes", "Fruit", false, true, false, false},
      {"hurdle", "Hurdle", false, true, true, false},
      {"tutorial hurdle: the tutorial moves on", "Hurdle", true, true, true, true},
      {"heart", "PowerupHeart", false, true, true, false},
      {"tutorial heart", "PowerupHeart", true, true, true, false},
      {"bomb passes", "HurdleBomb", false, false, false, false},
      {"bee passes", "Bee", false, false, false, false},
  };
  auto& tc = world().create("tutorial").add<game::TutorialController>();
  eng::Object& zone = world().create("RemoveFruits");
  // A 2D trigger contact needs a rigidbody on at least one side, and the tagged boxes have none.
  // Kinematic keeps the zone from falling.
  zone.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
  auto& area = zone.add<eng::BoxCollider2D>();
  // Reaches from -10 to 10 across and from -1 to 1 up, so an object at y = 6 is clear of it and
  // one at (3, 0) is inside.
  area.setSize({20.f, 2.f});
  area.setIsTrigger(true);
  zone.add<game::RemoveFruits>().tc = tc;

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::GameManager::tutorialMode = row.tutorial;
    tc.t2 = false;
    eng::Object& outer = world().create("outer");
    outer.transform.setLocalPosition({0.f, 6.f, 0.f});
    eng::Object& root = world().create("root", &outer);
    eng::Object& holder = world().create("holder", &root);
    eng::Object& tagged = world().create("tagged", &holder);
    tagged.setTag(row.tag);
    auto& box = tagged.add<eng::BoxCollider2D>();
    box.setIsTrigger(true);
    eng::ObjectRef rootRef = root, holderRef = holder, outerRef = outer;
    frames(3);
    EXPECT_TRUE(holderRef.isValid()) << "nothing happens before it reaches the zone";
    outer.transform.setLocalPosition({3.f, 0.f, 0.f});
    frames(3);
    EXPECT_EQ(!holderRef.isValid(), row.holderGoes);
    EXPECT_EQ(!rootRef.isValid(), row.rootGoes);
    // The object above the root must survive in every row: a removal that climbs one level too far
    // shows up here.
    EXPECT_TRUE(outerRef.isValid());
    EXPECT_EQ(tc.t2, row.hurdleStepDone);
    world().destroy(outer);
    frame();
  }
}

TEST_F(HazardsTest, TheReturnEffectStopsExactlyAtTheKnifeShowsItAndRemovesItselfThatFrame) {
  eng::Object& knife = world().create("player");
  knife.transform.setLocalPosition({1.f, -2.f, 0.f});
  auto& pc = knife.add<game::PlayerCollision>();
  eng::Object& image = world().create("knifeImage", &knife);
  image.setActive(false);
  pc.knifeImage = image;
  pc.isDead = true;

  eng::Object& effect = world().create("knifeReturn");
  // The distance is no multiple of the 0.1 step: nine frames leave 0.05, and the tenth, whose full
  // step would overshoot, has to count as the arrival.
  effect.transform.setLocalPosition({1.f, -2.f + 0.95f, 0.f});
  auto& fly = effect.add<game::moveToPlayer>();
  fly.target = knife;
  fly.speed = 6.f;  // 0.1 units a frame: there in ten frames
  fly.playerCol = pc;
  eng::ObjectRef effectRef = effect;

  frames(9);
  ASSERT_TRUE(effectRef.isValid());
  EXPECT_NEAR(effect.transform.position().y, -2.f + 0.05f, 1e-4f);
  EXPECT_FALSE(image.activeSelf());
  EXPECT_TRUE(pc.isDead);

  // All three changes have to fall in this one frame. The effect is checked through its ref
  // because the object itself is gone.
  frame();
  EXPECT_FALSE(effectRef.isValid());
  EXPECT_TRUE(image.activeSelf());
  EXPECT_FALSE(pc.isDead);
}

}  // namespace
