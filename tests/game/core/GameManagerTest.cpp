/*
 * Starts the real scene through the fixture and checks what start-up does with the stored
 * preferences, which parameters a level gets, and how play begins: by a tap, as a tutorial, or by
 * itself after a reload. Preferences and class-level flags must be set before the scene is built,
 * because start-up reads them then. After that the tests advance the unscaled clock with runUntil
 * and look at which objects are active, often just before and just after a moment to pin it down.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/GameFixture.h"

namespace {

using test::GameFixture;
using Value = std::variant<int32_t, float, std::string>;

struct GameManagerTest : GameFixture {
  double createdAt = 0;
  void start() {
    startGame();
    createdAt = engine.time.unscaledTime;
  }
  // A returning player who has seen the privacy panel and the tutorial.
  void returningPlayer(int level = 1) {
    // Without this value start-up takes the store for an old layout and erases it, and the three
    // settings below would be lost.
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("privacyPolicy", 1);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", level);
  }
  // The variant keeps the stored type, so an int 1 and a float 1 compare as different and a key
  // saved with the wrong type fails.
  std::map<std::string, Value> record() {
    std::map<std::string, Value> m;
    for (auto& [k, v] : prefs().entries()) m[k] = v;
    return m;
  }
};

TEST_F(GameManagerTest, FreshInstallSeedsTheRecordAndWaitsOnTheMenuWithTheTutorialOn) {
  start();
  runUntil(2.0);
  const std::map<std::string, Value> expected = {
      {"versionControl", 1.2f}, {"privacyPolicy", 1}, {"coins", 100}, {"knifeUnlock0", 1}, {"diamonds", 5},
      {"sound", 1},          {"music", 1},         {"initialSound", 1}, {"tutMode", 0},   {"WordNo", 0},
      {"Level", 1}};
  const auto got = record();
  // Only the listed keys are compared; further keys in the store do not fail the test.
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(got.count(key));
    EXPECT_EQ(got.at(key), value);
  }
  EXPECT_TRUE(active("Canvas/privacyPolicy"));
  EXPECT_TRUE(active("Canvas/mM"));
  EXPECT_TRUE(game::GameManager::tutorialMode);
  EXPECT_FALSE(gm().isPlaying);
  EXPECT_FALSE(active("LoadingCanvas"));  // the overlay has gone
}

TEST_F(GameManagerTest, StartUpRepairsOrKeepsWhatTheStoreHolds) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, Value>> stored;
    std::vector<std::pair<std::string, Value>> expected;
    std::vector<std::string> absent;
  };
  // The two word-index rows at 47 and 48 mark the upper edge: 47 is kept and 48 goes back to 0, as
  // does a negative index.
  const std::vector<Row> rows = {
      {"an old layout is erased", {{"coins", 900}, {"Level", 7}}, {{"coins", 100}, {"diamonds", 5}, {"Level", 1}}, {}},
      {"a word index out of range restarts the list", {{"versionControl", 1.2f}, {"WordNo", 48}}, {{"WordNo", 0}}, {}},
      {"a negative word index restarts the list", {{"versionControl", 1.2f}, {"WordNo", -3}}, {{"WordNo", 0}}, {}},
      {"a word index in range stays", {{"versionControl", 1.2f}, {"WordNo", 47}}, {{"WordNo", 47}}, {}},
      {"only missing gems are seeded",
       {{"versionControl", 1.2f}, {"coins", 30}},
       {{"coins", 30}, {"diamonds", 5}},
       {"knifeUnlock0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one fixture, so both the store and the class-level state must be emptied
    // before the next start.
    prefs().deleteAll();
    game::GameManager::resetClassState();
    for (auto& [k, v] : row.stored) {
      if (auto* i = std::get_if<int32_t>(&v)) prefs().setInt(k, *i);
      if (auto* f = std::get_if<float>(&v)) prefs().setFloat(k, *f);
    }
    start();
    const auto got = record();
    for (auto& [k, v] : row.expected) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(got.count(k));
      EXPECT_EQ(got.at(k), v);
    }
    for (auto& k : row.absent) EXPECT_FALSE(got.count(k)) << k;
  }
}

TEST_F(GameManagerTest, LevelPicksItsParametersAndProgressTarget) {
  struct Row {
    int level;
    float speed, jugs, bee, target;
  };
  // The target is the number of jugs times 946: 4 jugs give 3784 and 7 give 6622.
  for (const Row& row : std::vector<Row>{{1, 1.5f, 1, 60, 946}, {8, 4.5f, 4, 30, 3784}, {13, 5, 7, 40, 6622}}) {
    SCOPED_TRACE(row.level);
    prefs().deleteAll();
    returningPlayer(row.level);
    start();
    EXPECT_EQ(gm().currentLevel, row.level);
    EXPECT_FLOAT_EQ(gm().moveSpeed, row.speed);
    EXPECT_FLOAT_EQ(gm().jugsToFill, row.jugs);
    EXPECT_FLOAT_EQ(gm().beeDifficulty, row.bee);
    EXPECT_FLOAT_EQ(gm().reqScore, row.target);
  }
}

TEST_F(GameManagerTest, LevelZeroKeepsTheScenesOwnParameters) {
  returningPlayer(0);
  start();
  // Level 0 has no row of its own values to compare with, so the target is checked against
  // whatever jug count the scene holds.
  EXPECT_FLOAT_EQ(gm().reqScore, gm().jugsToFill * 946.f);
  EXPECT_EQ(engine.settings.getInt("Level"), 0);
}

TEST_F(GameManagerTest, TapStartsTheCountdownThenShowsTheKnifeAndSpawning) {
  returningPlayer();
  start();
  // Lets the loading overlay go first, so that the tap comes from a settled menu.
  runUntil(2.0);
  const double tap = engine.time.unscaledTime;
  gm().tapToPlay();
  // The checks sit 0.05 s either side of two moments: the countdown appears 0.5 s after the tap
  // and play begins at 2.5 s.
  runUntil(tap + 0.45);
  EXPECT_FALSE(active("threeTwoOne"));
  runUntil(tap + 0.55);
  EXPECT_TRUE(active("Canvas/threeTwoOne"));
  EXPECT_FALSE(active("Canvas/mM/Content/btnTapToStart"));
  runUntil(tap + 2.45);
  EXPECT_FALSE(active("player"));
  runUntil(tap + 2.55);
  EXPECT_TRUE(active("player"));
  EXPECT_TRUE(active("spawnManager"));
  EXPECT_FALSE(active("Canvas/threeTwoOne"));
  EXPECT_TRUE(gm().isPlaying);
}

TEST_F(GameManagerTest, TutorialRunTakesOverInsteadOfSpawning) {
  // The store is empty here, which turns the tutorial on; a returning player would get the spawn
  // manager instead.
  start();
  gm().tapToPlay();
  runUntil(3.0);
  EXPECT_TRUE(active("tutorials"));
  EXPECT_TRUE(active("Canvas/tutorialsUI"));
  EXPECT_FALSE(active("spawnManager"));
}

TEST_F(GameManagerTest, NextLevelReloadStartsPlayWithoutATap) {
  returningPlayer();
  start();
  // The flag is class-level, so it outlives the old scene and the new one can read it and clear
  // it.
  game::GameManager::next = true;
  reload();
  const double created = engine.time.unscaledTime;
  runUntil(created + 2.0);
  EXPECT_FALSE(active("Canvas/mM"));  // the overlay kept the menu away
  EXPECT_FALSE(game::GameManager::next);
  runUntil(created + 6.45);
  // Asks for the button's own flag, because its parent menu is hidden and it would count as
  // inactive in the hierarchy either way.
  EXPECT_TRUE(obj("Canvas/mM/Content/btnTapToStart").activeSelf());
  runUntil(created + 6.55);
  EXPECT_FALSE(obj("Canvas/mM/Content/btnTapToStart").activeSelf());  // "ttp" ran
  runUntil(created + 8.45);
  EXPECT_FALSE(active("player"));
  runUntil(created + 8.55);
  EXPECT_TRUE(active("player"));
}

TEST_F(GameManagerTest, HomeReloadWaitsForATap) {
  returningPlayer();
  start();
  game::GameManager::home = true;
  game::GameManager::hideMainMenu = true;
  reload();
  // Longer than the 8.5 s a self-starting reload needs to show the knife, so a wrong automatic
  // start would be seen.
  runUntil(engine.time.unscaledTime + 12);
  EXPECT_TRUE(active("Canvas/mM"));
  EXPECT_FALSE(active("player"));
  EXPECT_FALSE(gm().isPlaying);
  EXPECT_FALSE(game::GameManager::home);
  EXPECT_FALSE(game::GameManager::hideMainMenu);
}

TEST_F(GameManagerTest, CollectedLettersSurviveAReload) {
  returningPlayer();
  game::GameManager::flagged = true;
  game::GameManager::word = "APPLE";
  game::GameManager::Wordcompleted = "AP";
  start();
  auto slot = [&](int i) { return obj("Canvas/wordsTextGO/wordText/Slot" + std::to_string(i)).activeSelf(); };
  // Two letters of APPLE are collected, so slots 0 and 1 are hidden and slot 2 is the first still
  // showing.
  EXPECT_FALSE(slot(0));
  EXPECT_FALSE(slot(1));
  EXPECT_TRUE(slot(2));  // the second P is still to be cut
  EXPECT_EQ(gm().wordText[2]->text, "P");
  EXPECT_EQ(gm().wordText2[4]->text, "E");
}

}  // namespace
