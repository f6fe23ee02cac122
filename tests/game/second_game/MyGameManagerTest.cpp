// The run's controller: the level table, the obstacle schedule, damage, the jug, the splash, the
// loading overlay and the restart path.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/Scheduler.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/RunFixture.h"

namespace {

using test::RunFixture;

// What one level should hold. The rows below are filled by position, so the order of these fields
// matters: {2, 6, 40, 1.1, -2.5, 4.9} reads as level 2, period 6, length 40, speed 1.1, seedSpeed
// -2.5 and firstSeed 4.9.
struct Row {
  int level;
  float period, length, speed, seed, firstSeed;
};

// Level 11 shows why the values are spelled out: its seedSpeed is -2.5, between -3.3 at level 10
// and -3.4 at level 12, so a table smoothed into a formula would fail here.
TEST(RunLevelTable, HoldsTheRowsThatLookOutOfLineAndNoneOutsideIt) {
  const Row rows[] = {
      {0, 50, 30, 1, -2.3f, 5},      {1, 8, 35, 1, -2.4f, 5},         {2, 6, 40, 1.1f, -2.5f, 4.9f},
      {10, 4.1f, 80, 1.9f, -3.3f, 3.1f}, {11, 4, 85, 2, -2.5f, 3.1f},  {12, 3.9f, 90, 2.1f, -3.4f, 3},
      {29, 2.2f, 200, 4, -4.8f, 1.6f}, {30, 2.1f, 300, 4.8f, -4.8f, 1.2f}, {1000, 3, 300000, 2, -4.8f, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    const auto row = game::runLevelRow(r.level);
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(row->period, r.period);
    EXPECT_FLOAT_EQ(row->length, r.length);
    EXPECT_FLOAT_EQ(row->speed, r.speed);
    EXPECT_FLOAT_EQ(row->seedSpeed, r.seed);
    EXPECT_FLOAT_EQ(row->firstSeed, r.firstSeed);
  }
  // The valid levels are 0 to 30 and 1000, and these four are their direct neighbours, where a
  // range check that is off by one would show.
  for (int level : {-1, 31, 999, 1001}) EXPECT_FALSE(game::runLevelRow(level)) << level;
  for (int level = 0; level <= 30; ++level) EXPECT_TRUE(game::runLevelRow(level)) << level;
}

// A controller with one spawn point and one obstacle kind, obstacles counted under their container.
struct Schedule : RunFixture {
  eng::Object* hazards = nullptr;
  // The level and the lists must be in place before build(), because the controller takes up its
  // level when it wakes.
  void buildAt(int level) {
    prefs().setInt("Level", level);
    hazards = &plain("Hazards");
    gm->parentObject = hazards;
    gm->Instantiatingpoints2.push_back(plain("Point"));
    gm->obstacles.push_back(world().createTemplate("Rock"));
    build();
  }
  // The Rock template has no component that could retire a thrown copy, so the number of children
  // is the number thrown so far.
  size_t obstacles() const { return hazards->children().size(); }
};

struct BelowTwo : Schedule, ::testing::WithParamInterface<int> {};

// Level 1 has a period of 8 s, so 20 s would leave room for obstacles if any were scheduled. Level
// 0 has a period of 50 s and might merely not be due yet, which is why the pending call is checked
// as well.
TEST_P(BelowTwo, RunsTheClockWithoutObstacles) {
  buildAt(GetParam());
  runUntil(20);
  EXPECT_EQ(obstacles(), 0u);
  EXPECT_FALSE(gm->isInvoking("ObstaclesGenerator"));
  EXPECT_GT(gm->CurrentTime, 19.f);
}
INSTANTIATE_TEST_SUITE_P(Levels, BelowTwo, ::testing::Values(0, 1));

// The throws fall at 3, 9 and 15 s, so there are three of them at 15.1 s.
TEST_F(Schedule, LevelTwoStartsAfterThreeSecondsAtItsPeriod) {
  buildAt(2);
  runUntil(2.9);
  EXPECT_EQ(obstacles(), 0u);
  runUntil(3.1);
  EXPECT_EQ(obstacles(), 1u);
  runUntil(3.1 + 6 * 2);
  EXPECT_EQ(obstacles(), 3u);
}

// The throws fall at 3, 6, 9, 12 and 15 s, five by 15.1 s. The level's length is 300000 s, so its
// end is far away.
TEST_F(Schedule, TheEndlessLevelThrowsEveryThreeSecondsAndHardlyEverEnds) {
  buildAt(1000);
  runUntil(3.1 + 3 * 4);
  EXPECT_EQ(obstacles(), 5u);
  EXPECT_FALSE(gm->flag);
  EXPECT_FLOAT_EQ(game::MyGameManager::speedOfObjects, 2.f);
}

// These values are set before build(), so they stand for what the scene brought along. Without a
// table row the controller keeps them, but the run speed still becomes 0.
TEST_F(Schedule, ALevelOutsideTheTableLeavesTheSceneValuesAndStandsStill) {
  gm->LevelTime = 42;
  gm->Difficulty_speed = 7;
  game::MyGameManager::static_seadSpeed = -1.5f;
  buildAt(31);
  EXPECT_FLOAT_EQ(gm->LevelTime, 42);
  EXPECT_FLOAT_EQ(gm->Difficulty_speed, 7);
  EXPECT_FLOAT_EQ(game::MyGameManager::speedOfObjects, 0);
  EXPECT_FLOAT_EQ(game::MyGameManager::static_seadSpeed, -1.5f);
  runUntil(10);
  EXPECT_EQ(obstacles(), 0u);  // scheduled, yet the generator makes nothing while nothing moves
}

TEST_F(RunFixture, AGeneratorWithNothingToThrowSaysSoOnceInsteadOfReadingPastItsLists) {
  prefs().setInt("Level", 2);
  build();
  // With a start at 3 s and a period of 6 s the generator comes round at 3, 9, 15 and 21 s. Four
  // calls with empty lists must leave a single line in the log.
  runUntil(3.1 + 6 * 3);
  EXPECT_EQ(engine.log.count("runs without obstacles"), 1u);
}

// Level 2 lasts 40 s. After that the steps follow about two seconds apart: the banner is up by
// 42.2 s and gone by 44.2 s, and the bar is gone by 46.2 s. Waiting until 60 s gives a 6 s period
// time for three more throws, so an unchanged count shows that the schedule has stopped.
TEST_F(Schedule, TimeUpStopsTheObstaclesAndRunsTheBannerOnce) {
  eng::Object& banner = plain("Banner", false);
  eng::Object& bar = plain("Bar", false);
  gm->panelBossFight = banner;
  gm->progressBar22 = bar;
  eng::Image& fill = fillImage("Fill", 0.f);
  gm->progressBar = fill;
  buildAt(2);
  EXPECT_TRUE(bar.activeSelf());
  runUntil(40.05);
  EXPECT_TRUE(gm->GameOver);
  // The bar stops one part in LevelTime + 1 short of full.
  EXPECT_NEAR(fill.fillAmount(), 40.f / 41.f, 0.01f);
  const size_t atTimeUp = obstacles();
  runUntil(42.2);
  EXPECT_TRUE(banner.activeSelf());
  runUntil(44.2);
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_TRUE(bar.activeSelf());
  runUntil(46.2);
  EXPECT_FALSE(bar.activeSelf());
  runUntil(60);
  EXPECT_EQ(obstacles(), atTimeUp);
}

TEST_F(RunFixture, EveryDamageCallReachesGameOverOfItsOwn) {
  // With the review offer on, the first game over offers the review and the second goes to the
  // game-over panel: both panels up means both calls arrived.
  eng::Object& canvas = plain("RunCanvas");
  auto& cc = canvas.add<game::canves_click>();
  cc.reviewBool = true;
  cc.panel_review = plain("Review", false);
  cc.panel_gameOver = plain("Over", false);
  gm->canvesClick = cc;
  eng::Object& knife = plain("Knife");
  gm->player = knife;
  build();
  // Both calls come before another frame runs, so the first has not yet taken effect when the
  // second arrives. The knife stays up for about half a second after them.
  gm->Health_demage();
  gm->Health_demage();
  runUntil(0.4);
  EXPECT_TRUE(knife.activeSelf());
  runUntil(0.6);
  EXPECT_FALSE(knife.activeSelf());
  EXPECT_TRUE(cc.panel_review->activeSelf());
  runUntil(1.7);
  EXPECT_TRUE(cc.panel_gameOver->activeSelf());
}

TEST_F(RunFixture, TheJugPaysAtTheTwentySeventhPieceAndLosesTheOverflow) {
  eng::Image& juice = fillImage("Juice", 0.f);
  gm->juice_fill = juice;
  eng::Object& glass = plain("Glass", false);
  gm->glass = glass;
  build();
  // 26 pieces of 0.03 make 0.78, still under the mark; the next one reaches 0.81 and pays.
  for (int i = 0; i < 26; ++i) gm->ShakeBlinder();
  EXPECT_NEAR(juice.fillAmount(), 0.78f, 1e-4f);
  EXPECT_EQ(prefs().getInt("jugFilled"), 0);
  gm->ShakeBlinder();
  EXPECT_EQ(juice.fillAmount(), 0.f);
  EXPECT_EQ(prefs().getInt("jugFilled"), 1);
  EXPECT_TRUE(glass.activeSelf());
  runUntil(2.1);
  EXPECT_FALSE(glass.activeSelf());

  // A big pour over the mark still pays one jug and starts the next from empty.
  gm->filljuce(0.79f);
  // 0.79 + 0.5 is 1.29, yet the jug restarts at 0 and the part over the mark is not carried on.
  gm->filljuce(0.5f);
  EXPECT_EQ(juice.fillAmount(), 0.f);
  EXPECT_EQ(prefs().getInt("jugFilled"), 2);
}

// Each cut raises Score first and then adds the new Score to the total, so the stored value goes
// 10, 11, 13, 16.
TEST_F(RunFixture, CutsAddTheRunningScoreToTheStoredTotal) {
  build();
  prefs().setInt("ScoreSoFar", 10);
  gm->cut_Sound();
  gm->cut_Sound();
  gm->cut_Sound();
  EXPECT_EQ(gm->Score, 3);
  EXPECT_EQ(prefs().getInt("ScoreSoFar"), 10 + 1 + 2 + 3);
}

TEST_F(RunFixture, ASplashWhileOneShowsIsDropped) {
  eng::Object& a = plain("SplashA", false);
  eng::Object& b = plain("SplashB", false);
  gm->SplashSystem = a;
  gm->SplashSystem2 = b;
  build();
  gm->Splash();
  runUntil(0.5);
  gm->Splash();  // dropped: it would not extend the first
  // Past the end of the first splash, but only 0.35 s after the second call: had that call started
  // the time anew, a splash would still be showing.
  runUntil(0.85);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  gm->Splash();
  EXPECT_TRUE(a.activeSelf());
}

TEST_F(RunFixture, TheLoadingOverlayLingersOnlyOnTheFirstLoadOfTheProgram) {
  eng::Object& cover = plain("Loading");
  gm->loadingMine = cover;
  build();
  gm->HideLoading();
  runUntil(1.9);
  EXPECT_TRUE(cover.activeSelf());
  runUntil(2.1);
  EXPECT_FALSE(cover.activeSelf());
  // The cover is put back by hand, as the second call needs something to hide.
  cover.setActive(true);
  gm->HideLoading();  // firstime now set: at once
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(RunFixture, ARestartReloadStartsPlayWithoutTheHomePanel) {
  // Set after the fixture's constructor, which clears it, and before build(), where the controller
  // reads it. The controller also clears it again, so one restart skips the home panel once.
  game::canves_click::Fromrestart = true;
  prefs().setInt("Level", 4);
  eng::Object& home = plain("Home");
  gm->panelHome = home;
  eng::Object& bar = plain("Bar", false);
  gm->progressBar22 = bar;
  build();
  EXPECT_FALSE(home.activeSelf());
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(game::canves_click::Fromrestart);
  EXPECT_TRUE(engine.log.contains("AAyaa"));
  EXPECT_TRUE(engine.log.contains("Level is 4"));
}

TEST_F(RunFixture, ThePrivacyChoiceIsStoredAndDeclineQuits) {
  eng::Object& policy = plain("Policy");
  eng::Object& ads = plain("Ads", false);
  gm->PrivacyPolicy = policy;
  gm->Ads = ads;
  build();
  gm->accepted_policy();
  EXPECT_EQ(prefs().getInt("PolicyAccepted"), 1);
  EXPECT_FALSE(policy.activeSelf());
  EXPECT_TRUE(ads.activeSelf());
  EXPECT_FALSE(engine.platform.quitRequested());
  gm->decline_policy();
  // The default of -1 tells a stored 0 from a missing key: declining has to write the 0, not just
  // remove the choice.
  EXPECT_EQ(prefs().getInt("PolicyAccepted", -1), 0);
  EXPECT_TRUE(engine.platform.quitRequested());
}

}  // namespace
