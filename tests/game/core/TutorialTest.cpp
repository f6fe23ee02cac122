// The first-play tutorial in the real scene, from a fresh store: the player's three deeds (cut the
// row, let a hurdle pass, kill the bee) are done with the knife, and every tip is checked just
// before and just after its moment, counted from the deed or the frame that started it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/core/Spawning.h"
#include "game/core/TutorialController.h"
#include "game/core/goDown.h"
#include "game/play/MyCollect.h"
#include "game/play/PlayerCollision.h"
#include "support/GameFixture.h"

namespace {

// The knife waits here, clear of the row's lanes and of the hurdle's.
constexpr glm::vec2 kParked{4.8f, -4.5f};

struct Seen {
  double at;         // seconds after the anchor
  const char* what;  // an object's name, or one of the states named in state()
  bool expected;
};

struct TutorialTest : test::GameFixture {
  double t0 = 0;  // the tutorial's first frame

  double now() { return engine.time.unscaledTime; }
  game::TutorialController& tc() { return *obj("tutorials").get<game::TutorialController>(); }
  game::PlayerCollision& knife() { return *gm().pc; }
  eng::Object& row() { return obj("fruitParent"); }
  void placeKnife(glm::vec2 p) { knife().transform().setPosition({p, 0.f}); }

  // A fresh install: the menu, the tap, the countdown, then the tutorial's first frame.
  void beginTutorial() {
    startGame();
    runUntil(2.0);
    gm().tapToPlay();
    while (!active("tutorials")) frame();
    frame();
    t0 = now();
  }

  bool state(const std::string& what) {
    if (what == "frozen") return gm().gd->stop;
    if (what == "tutorialMode") return game::GameManager::tutorialMode;
    if (what == "word bar slides in") return obj("wordprogression").get<eng::Animator>()->getBool("In");
    if (what == "a hurdle") return !world().findAllWithTag("Hurdle").empty();
    return active(what);
  }
  void expectAlong(double anchor, const std::vector<Seen>& rows) {
    for (const Seen& r : rows) {
      runUntil(anchor + r.at);
      EXPECT_EQ(state(r.what), r.expected) << r.what << " at " << r.at << " s";
    }
  }
  // Frames until the condition holds; the time it first held.
  double runUntilTrue(const std::function<bool()>& cond, double limit, const char* what) {
    const double end = now() + limit;
    while (!cond() && now() < end) frame();
    EXPECT_TRUE(cond()) << what << " within " << limit << " s";
    return now();
  }

  // Cuts prepared fruit by putting the blade on them, one after another, as the player drags;
  // returns when step 1 is done.
  double cutTheRow() {
    for (size_t i : {3u, 4u}) {
      eng::Object* holder = row().children()[i];
      eng::Object* fruit = holder->children()[1];
      auto* cut = fruit->get<game::MyCollect>();
      placeKnife(fruit->transform.position());
      runUntilTrue([&] { return cut->done1; }, 1, "the cut");
    }
    const double done = runUntilTrue([&] { return tc().t1; }, 3, "step 1");
    placeKnife(kParked);
    return done;
  }
  double letTheHurdlePass() {
    return runUntilTrue([&] { return tc().t2; }, 12, "a hurdle past the zone");
  }
  // Chases the bee with the blade until it dies.
  double killTheBee() {
    eng::Object& bee = obj("BeeHurdle");
    return runUntilTrue(
        [&] {
          if (tc().t3) return true;
          if (bee.activeInHierarchy()) placeKnife(bee.transform.position());
          return false;
        },
        10, "the bee's death");
  }
  // The whole tutorial; returns the time of its last step, the hand-over.
  double playThrough() {
    beginTutorial();
    cutTheRow();
    runUntil(now() + 2.1);
    letTheHurdlePass();
    runUntil(now() + 2.1);
    killTheBee();
    placeKnife(kParked);
    return runUntilTrue([] { return !game::GameManager::tutorialMode; }, 16, "the hand-over");
  }
};

TEST_F(TutorialTest, EachTipFollowsItsStepInOrderWithItsTiming) {
  beginTutorial();
  expectAlong(t0, {
                      {0.0, "tt1", true},
                      {0.0, "tt2", false},
                      {0.0, "tt3", false},
                      {0.0, "tt4", false},
                      {0.0, "tt5", false},
                      {0.0, "tt6", false},
                      {0.0, "Levelprogression", false},
                      {0.0, "comingBoss", false},
                      {0.0, "readyToGO", false},
                      {0.0, "spawnManager", false},
                      {3.4, "frozen", false},
                      {3.6, "frozen", true},
                      {3.6, "tt1", true},
                  });

  const double rowCut = cutTheRow();
  expectAlong(rowCut, {
                          {0.0, "tt1", false},
                          {0.0, "frozen", false},
                          {1.9, "a hurdle", false},
                          {1.9, "tt2", false},
                          {2.1, "a hurdle", true},
                          {2.1, "tt2", true},
                      });

  const double passed = letTheHurdlePass();
  expectAlong(passed, {
                          {0.05, "tt2", false},
                          {1.9, "BeeHurdle", false},
                          {1.9, "tt3", false},
                          {2.1, "BeeHurdle", true},
                          {2.1, "tt3", true},
                      });

  const double killed = killTheBee();
  placeKnife(kParked);
  expectAlong(killed, {
                          {0.05, "tt3", false},
                          {1.9, "tt4", false},
                          {1.9, "Levelprogression", false},
                          {2.1, "tt4", true},
                          {2.1, "Levelprogression", true},
                          {2.1, "BeeHurdle", false},
                          {3.9, "tt4", true},
                          {4.1, "tt4", false},
                          {4.9, "tt5", false},
                          {4.9, "word bar slides in", false},
                          {4.9, "Levelprogression", true},
                          {5.1, "tt5", true},
                          {5.1, "word bar slides in", true},
                          {5.1, "Levelprogression", false},
                          {6.9, "tt5", true},
                          {7.1, "tt5", false},
                          {7.9, "tt6", false},
                          {7.9, "comingBoss", false},
                          {7.9, "wordprogression", true},
                          {8.1, "tt6", true},
                          {8.1, "comingBoss", true},
                          {8.1, "wordprogression", false},
                          {10.9, "tt6", true},
                          {10.9, "readyToGO", false},
                          {11.1, "tt6", false},
                          {11.1, "readyToGO", true},
                          {12.9, "readyToGO", true},
                          {12.9, "tutorialMode", true},
                          {13.1, "readyToGO", false},
                          {13.1, "tutorialMode", false},
                          {13.1, "tutorials", false},
                          {13.1, "tutorialsUI", false},
                          {15.4, "spawnManager", false},
                          {15.6, "spawnManager", true},
                      });
}

TEST_F(TutorialTest, TheRowFreezesWithinReachUnlessItIsCutFirst) {
  struct Row {
    const char* name;
    bool cutAtOnce;
    bool frozenAfterTheDelay;
  };
  for (const Row& r : std::vector<Row>{{"left alone", false, true}, {"cut at once", true, false}}) {
    SCOPED_TRACE(r.name);
    prefs().deleteAll();
    game::GameManager::resetClassState();
    beginTutorial();
    if (r.cutAtOnce) cutTheRow();
    EXPECT_LT(now(), t0 + 3.5);
    runUntil(t0 + 3.6);
    EXPECT_EQ(gm().gd->stop, r.frozenAfterTheDelay);
    const float y = row().transform.position().y;
    runUntil(t0 + 5.0);
    EXPECT_EQ(row().transform.position().y == y, r.frozenAfterTheDelay);
    if (r.frozenAfterTheDelay) {
      // Stopped just above the blade: one short drag up reaches it, and nothing is cut meanwhile.
      EXPECT_EQ(row().children().size(), 7u);
      const float tip = knife().transform().position().y + 1.7f;
      EXPECT_GT(y, tip);
      EXPECT_LT(y, tip + 1.5f);
    }
  }
}

TEST_F(TutorialTest, AHurdleHitInTheTutorialCostsNothingAndPutsOutAnother) {
  beginTutorial();
  cutTheRow();
  placeKnife({0.f, -4.5f});  // in the hurdle's lane
  runUntil(now() + 2.1);
  eng::Object* first = world().findWithTag("Hurdle");
  ASSERT_NE(first, nullptr);
  const eng::ObjectRef firstRoot(first->parent()->parent());
  runUntilTrue([&] { return !firstRoot; }, 8, "the hit");
  frame();

  EXPECT_FLOAT_EQ(knife().playerHealth, 80);
  eng::Object* next = world().findWithTag("Hurdle");
  ASSERT_NE(next, nullptr) << "a new hurdle comes at the hit";
  EXPECT_GT(next->transform.position().y, 9.f);
  EXPECT_TRUE(active("tt2"));
  EXPECT_FALSE(tc().t2);

  placeKnife(kParked);
  const double passed = letTheHurdlePass();
  expectAlong(passed, {{0.05, "tt2", false}, {2.1, "BeeHurdle", true}, {2.1, "tt3", true}});
}

TEST_F(TutorialTest, TheHandOverStartsNormalPlayAndTheNextStartHasNoTutorial) {
  const double handOver = playThrough();
  runUntil(handOver + 2.6);
  EXPECT_TRUE(active("spawnManager"));
  EXPECT_FALSE(active("tutorials"));
  EXPECT_FALSE(active("tutorialsUI"));
  EXPECT_EQ(prefs().getInt("tutMode"), 0);
  runUntilTrue([&] { return !world().findAllWithTag("Fruit").empty(); }, 4, "a spawned fruit");

  // Hurdles hurt again.
  const eng::ObjectRef hurdle(&world().instantiate(*gm().sp->spawnObjHurdles[0], knife().transform().position(),
                                                   glm::quat(1.f, 0.f, 0.f, 0.f)));
  frames(3);
  EXPECT_FALSE(hurdle) << "the hurdle goes at the hit";
  EXPECT_FLOAT_EQ(knife().playerHealth, 60);

  // The next start of the application: only the store carries over.
  game::GameManager::resetClassState();
  loadScene(0);
  const double started = now();
  EXPECT_FALSE(game::GameManager::tutorialMode);
  runUntil(started + 2.0);
  gm().tapToPlay();
  runUntil(started + 4.6);
  EXPECT_TRUE(active("spawnManager"));
  EXPECT_FALSE(active("tutorials"));
  EXPECT_FALSE(active("tutorialsUI"));
}

}  // namespace
