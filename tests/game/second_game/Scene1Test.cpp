// The run's scene as built: its wiring of contacts, the two-boss choice, the progression it
// stores, and the "Level" it shares with the main game.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "game/second_game/Boss.h"
#include "game/second_game/Field.h"
#include "game/second_game/KnifeContacts.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/RunEntrance.h"
#include "game/second_game/ui/canves_click.h"
#include "support/GameFixture.h"

namespace {

// The run keeps part of its state in static members, which outlive both a scene and a test. It is
// therefore reset before and after each test, so that neither a speed nor a restart flag is handed
// on.
struct RunScene : test::GameFixture {
  RunScene() { resetRun(); }
  ~RunScene() override { resetRun(); }
  static void resetRun() {
    game::MyGameManager::resetClassState();
    game::canves_click::Fromrestart = false;
  }
  // runUntil() takes a point in time and not a length, so the tests add their waits to this value.
  double now() const { return engine.time.unscaledTime; }
  // Goes straight to scene 1 without the main menu. run() and flow() dereference what they find
  // there, so they may be called once the run's scene is loaded.
  void startRun() {
    scenes::registerScenes(engine);
    loadScene(1);
  }
  game::MyGameManager& run() { return *world().findAny("MyGameManager")->get<game::MyGameManager>(); }
  game::canves_click& flow() { return *world().findOfType<game::canves_click>(true); }
  // Brings an object's first collider onto the knife, as a contact would.
  void touch(eng::Object& thing) {
    auto* contacts = run().player->get<game::KnifeContacts>();
    ASSERT_NE(contacts, nullptr);
    contacts->covers.clear();  // as after the loading overlay and the home panel
    eng::Collider2D* c = thing.getInChildren<eng::Collider2D>(true);
    ASSERT_NE(c, nullptr) << thing.name();
    contacts->onTriggerEnter(*c);
  }
};

TEST_F(RunScene, TheMainMenusControlLeadsIntoTheRun) {
  startGame();
  eng::Object& control = obj("OpenRun");
  auto* entrance = control.getInParent<game::RunEntrance>();
  ASSERT_NE(entrance, nullptr);
  entrance->OpenRun();
  entrance->OpenRun();  // a second tap while the overlay shows asks for nothing more
  runUntil(now() + 0.5);
  EXPECT_EQ(engine.scenes.activeIndex(), 0);
  runUntil(now() + 0.2);
  EXPECT_EQ(engine.scenes.activeIndex(), 1);
  // One load for the main game and one for the run; a second tap that counted would make three.
  EXPECT_EQ(engine.scenes.loadCount(), 2);
  EXPECT_NE(world().findAny("MyGameManager"), nullptr);
}

TEST_F(RunScene, TheRunReadsTheLevelTheMainGameRaised) {
  startGame();
  const int before = prefs().getInt("Level");
  gm().Levelcompleted();
  EXPECT_EQ(prefs().getInt("Level"), before + 1);
  loadScene(1);
  EXPECT_EQ(run().LevelNumber, before + 1);
}

TEST_F(RunScene, TheMainGameReadsTheLevelTheRunRaised) {
  // A store the run started: its progress must survive the main game's check of the layout.
  prefs().setInt("Level", 3);
  startRun();
  // Completing the run raises the stored level from 3 to 4. The jugs are set afterwards, and both
  // values must outlast the load of the main game: a store that was cleared on the way would lose
  // them.
  flow().click_game_Compleat();
  prefs().setInt("jugFilled", 6);
  EXPECT_EQ(prefs().getInt("Level"), 4);
  loadScene(0);
  EXPECT_EQ(gm().currentLevel, 4);
  EXPECT_EQ(prefs().getInt("jugFilled"), 6);
}

// The second completion counts just like the first: the level goes 5, 6, 7, and FallSpeed gains
// 0.4 over the two calls.
TEST_F(RunScene, EachCompletionStoresItsProgressWithoutBound) {
  prefs().setInt("Level", 5);
  prefs().setFloat("SliderMaxVal", 10.f);
  prefs().setFloat("FallSpeed", 1.f);
  startRun();
  flow().click_game_Compleat();
  flow().click_game_Compleat();
  EXPECT_NEAR(prefs().getFloat("SliderMaxVal"), 14.4f, 1e-4f);
  EXPECT_NEAR(prefs().getFloat("FallSpeed"), 1.4f, 1e-5f);
  EXPECT_EQ(prefs().getInt("Level"), 7);
  EXPECT_EQ(game::MyGameManager::speedOfObjects, 0.f);
}

TEST_F(RunScene, OfTheTwoBossesTheFirstComes) {
  startRun();
  ASSERT_EQ(flow().boss.size(), 2u);
  flow().ShowBoss();
  // The boss comes about two seconds after ShowBoss(), so the choice can be seen only after this
  // wait.
  runUntil(now() + 2.1);
  EXPECT_TRUE(flow().boss[0]->activeSelf());
  EXPECT_FALSE(flow().boss[1]->activeSelf());
  auto* boss = flow().boss[0]->get<game::boss0>();
  EXPECT_EQ(boss->Health, game::boss0::levelHealth(prefs().getInt("Level")));
}

TEST_F(RunScene, FruitIsCutAndCountedAndTheFirstHazardEndsTheRun) {
  startRun();
  // Held as an ObjectRef because the object is destroyed during the test: the reference then turns
  // false, which is what the check after the frame reads.
  const eng::ObjectRef fruit = world().instantiate(*run().fruitSingle[0], {0, 0, 0}, {1, 0, 0, 0});
  touch(*fruit);
  EXPECT_EQ(run().Score, 1);
  frame();
  EXPECT_FALSE(fruit) << "the cut fruit should be gone";

  eng::Object& rock = world().instantiate(*run().obstacles[0], {0, 0, 0}, {1, 0, 0, 0});
  eng::Object& seed = world().instantiate(*flow().boss[0]->get<game::boss0>()->blut, {0, 0, 0}, {1, 0, 0, 0});
  touch(rock);
  touch(seed);  // the knife is already down: no second game over
  // A hit takes about half a second to put the knife away. Both hazards touched it before that,
  // and the single log line shows that the second one was ignored.
  runUntil(now() + 0.6);
  EXPECT_FALSE(run().player->activeSelf());
  EXPECT_FALSE(run().isPlaying);
  EXPECT_EQ(engine.log.count("the knife was hit by"), 1u);
}

TEST_F(RunScene, NothingTouchesTheKnifeWhileTheLoadingOverlayCoversIt) {
  startRun();
  ASSERT_TRUE(run().loadingMine && run().loadingMine->activeInHierarchy());
  eng::Object& rock = world().instantiate(*run().obstacles[0], {0, 0, 0}, {1, 0, 0, 0});
  // Calls the handler directly and not through touch(), which would clear the covers that this
  // test is about. The wait of 1 s is longer than a hit needs to put the knife away.
  run().player->get<game::KnifeContacts>()->onTriggerEnter(*rock.getInChildren<eng::Collider2D>(true));
  runUntil(now() + 1);
  EXPECT_TRUE(run().player->activeSelf());
  EXPECT_FALSE(run().player->get<game::KnifeContacts>()->hit);
}

TEST_F(RunScene, ABladeThatMeetsTheBossIsOneHit) {
  startRun();
  flow().ShowBoss();
  runUntil(now() + 2.1);
  eng::Object& bossObj = *flow().boss[0];
  auto* boss = bossObj.get<game::boss0>();
  // Read once the boss is up and compared with no frame in between, so the difference comes from
  // this one contact.
  const float health = boss->Health;
  auto* volley = run().player->get<game::KnifeVolley>();
  eng::Object& blade = world().instantiate(*volley->blade, {0, 0, 0}, {1, 0, 0, 0});
  blade.get<game::BladeFlight>()->onTriggerEnter(*bossObj.get<eng::Collider2D>());
  EXPECT_FLOAT_EQ(boss->Health, health - 1);
}

}  // namespace
