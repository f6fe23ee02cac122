/*
 * Plays through the run's panel flows on the real panels: pause and countdown, game over,
 * completion, boss scenes and restart. A test calls the handlers of canves_click directly, as the
 * buttons would, then runs frames and looks at panels, store, time scale and log. Delays are
 * measured in unscaled time, because a pause sets the time scale to 0. Tests that need stored
 * values seed them before build(), since enabling the panels fills in missing defaults.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "RunPanelsFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/canves_click.h"

namespace {

struct RunFlow : test::RunPanelsFixture {
  std::string digit() { return obj("RunCanvas/panel_count/coutText").get<eng::Label>()->text; }
};

// The pause stops game time, sound and the level clock together, but the resume brings them back
// in two stages: time scale and sound at once, the level clock after three digits of half a
// second, 1.5 seconds in all.
TEST_F(RunFlow, PauseSilencesAndStopsTheRunAndTheResumeCountsThreeTwoOneBeforePlayGoesOn) {
  build();
  cc->play_btn();
  frame();
  ASSERT_TRUE(gm->isPlaying);

  cc->click_game_pause();
  frame();
  EXPECT_TRUE(shown("RunCanvas/panel_GamePause"));
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_EQ(engine.time.timeScale(), 0);
  EXPECT_EQ(engine.audio.volume, 0.f);
  const float clock = gm->CurrentTime;
  frames(60);
  EXPECT_EQ(gm->CurrentTime, clock) << "the level clock runs behind the pause panel";

  // Switched off by hand, so that finding it enabled at the end proves the countdown turned it
  // back on.
  gm->player->get<game::SASPlayer>()->setEnabled(false);
  cc->click_resume();
  frame();
  // The time scale is back at once, the level clock only after the count.
  EXPECT_EQ(engine.time.timeScale(), 1);
  EXPECT_EQ(engine.audio.volume, 1.f);
  EXPECT_FALSE(shown("RunCanvas/panel_GamePause"));
  EXPECT_TRUE(shown("RunCanvas/panel_count"));
  // The list starts with the digit already shown and grows only when the text changes, so a
  // skipped, repeated or extra digit makes the comparison fail. The three-second limit ends the
  // loop if the panel never closes.
  std::vector<std::string> seen{digit()};
  const double resumed = engine.time.unscaledTime;
  while (shown("RunCanvas/panel_count") && engine.time.unscaledTime < resumed + 3) {
    frame();
    if (digit() != seen.back()) seen.push_back(digit());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_NEAR(engine.time.unscaledTime - resumed, 1.5, 0.05);
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(gm->faile_bool);
  EXPECT_TRUE(gm->player->get<game::SASPlayer>()->enabled());
}

// The second pause comes 0.7 seconds into the count, inside the second half-second digit. The
// second resume has to start afresh and be alone: a leftover countdown would go on changing count
// after it has reached 0.
TEST_F(RunFlow, APauseDuringTheCountdownLeavesOneCountdownThatEnds) {
  build();
  cc->play_btn();
  frame();
  cc->click_game_pause();
  frame();
  cc->click_resume();
  runUntil(engine.time.unscaledTime + 0.7);  // on "2"
  cc->click_game_pause();
  frames(30);
  cc->click_resume();
  const double resumed = engine.time.unscaledTime;
  runUntil(resumed + 1.6);
  EXPECT_FALSE(shown("RunCanvas/panel_count"));
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_EQ(cc->count, 0);
  // Nothing keeps counting in the background.
  runUntil(resumed + 4);
  EXPECT_EQ(cc->count, 0);
}

// The decline button is held back for about a second after the offer appears. Declining leads
// straight to the game over panel, with no further wait.
TEST_F(RunFlow, TheReviewIsOfferedAtTheFirstGameOverOnlyWithItsDeclineAMomentLater) {
  build();
  cc->GameOver();
  frame();
  EXPECT_TRUE(shown("RunCanvas/panel_review"));
  EXPECT_FALSE(obj("RunCanvas/panel_review/review_no").activeSelf());
  runUntil(engine.time.unscaledTime + 1.05);
  EXPECT_TRUE(shown("RunCanvas/panel_review/review_no"));
  EXPECT_FALSE(shown("RunCanvas/panel_gameOver"));

  cc->review_no();
  EXPECT_FALSE(shown("RunCanvas/panel_review"));
  EXPECT_TRUE(shown("RunCanvas/panel_gameOver"));

  // Later game overs of the same scene go straight to the panel, a second after.
  obj("RunCanvas/panel_gameOver").setActive(false);
  cc->GameOver();
  // 0.9 seconds and then another 0.2 put the one-second delay between the two checks.
  runUntil(engine.time.unscaledTime + 0.9);
  EXPECT_FALSE(shown("RunCanvas/panel_gameOver"));
  EXPECT_FALSE(shown("RunCanvas/panel_review"));
  runUntil(engine.time.unscaledTime + 0.2);
  EXPECT_TRUE(shown("RunCanvas/panel_gameOver"));
}

// The prompt comes at levels 1, 3, 6, 9, 12 and 15, and only while "rate" is 0: level 1 with rate
// 1 and level 3 with rate 2 stay quiet. The other effects are the same in all rows: the level goes
// up by one, the slider maximum from 30 to 36 and the fall speed from 1.3 to 1.5.
TEST_F(RunFlow, CompletingALevelStoresTheProgressionAndAsksForARatingAfterTheListedLevels) {
  struct Row {
    int32_t level;
    int32_t rate;
    bool prompt;
  };
  const Row rows[] = {{0, 0, false}, {1, 0, true},  {2, 0, false},   {3, 0, true},   {6, 0, true},
                      {9, 0, true},  {12, 0, true}, {15, 0, true},   {16, 0, false}, {5, 0, false},
                      {1, 1, false}, {3, 2, false}, {1000, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level) + ", rate " + std::to_string(row.rate));
    TearDown();
    engine.settings.deleteAll();
    prefs().setInt("Level", row.level);
    prefs().setInt("rate", row.rate);
    prefs().setFloat("SliderMaxVal", 30.f);
    prefs().setFloat("FallSpeed", 1.3f);
    build();
    // Given a speed other than 0 so that the check below can see the completion stop the objects.
    game::MyGameManager::speedOfObjects = 2.f;
    cc->click_game_Compleat();
    EXPECT_EQ(shown("RunCanvas/aku2"), row.prompt);
    EXPECT_EQ(prefs().getInt("Level"), row.level + 1);
    EXPECT_FLOAT_EQ(prefs().getFloat("SliderMaxVal"), 36.f);
    EXPECT_FLOAT_EQ(prefs().getFloat("FallSpeed"), 1.5f);
    EXPECT_EQ(game::MyGameManager::speedOfObjects, 0.f);
    EXPECT_TRUE(shown("RunCanvas/panel_gameCompleat"));
    ASSERT_FALSE(engine.analytics.events().empty());
    // The event carries the level just finished, not the raised one already in the store.
    EXPECT_NE(engine.analytics.events().back().find("c_level_complete" + std::to_string(row.level)), std::string::npos)
        << engine.analytics.events().back();
  }
}

// The grant depends on the stored level alone and not on whether the knife is already owned, so a
// second round grants it again.
TEST_F(RunFlow, CompletingLevelZeroGrantsTheRewardKnifeEveryTime) {
  prefs().setInt("Level", 0);
  build();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Completing raises the level to 1, so it is put back to 0 for the second round. The chosen
    // knife is set to 4 to show that the grant switches the choice to knife 1.
    prefs().setInt("Level", 0);
    prefs().setInt("currentKnife", 4);
    obj("RunCanvas/aku1").setActive(false);
    cc->click_game_Compleat();
    frame();
    EXPECT_EQ(prefs().getInt("Unlockedlevelis1"), 1);
    EXPECT_EQ(prefs().getInt("currentKnife"), 1);
    EXPECT_TRUE(shown("RunCanvas/aku1"));
    // The shop shows knife 1 unlocked at once.
    EXPECT_FALSE(obj("RunCanvas/panel_store/Content/knife1/LockedKnife1").activeSelf());
  }
  cc->HideCongrats();
  EXPECT_FALSE(shown("RunCanvas/aku1"));
}

TEST_F(RunFlow, TheLevelCountStopsAtItsLimitInsteadOfWrapping) {
  prefs().setInt("Level", INT32_MAX);
  build();
  cc->click_game_Compleat();
  EXPECT_EQ(prefs().getInt("Level"), INT32_MAX);
}

// The choice is repeated five times to show that it does not vary: with two bosses index 0 comes
// each time.
TEST_F(RunFlow, TheBossIntroductionBringsTheFirstOfTwoBossesAndTheOnlyOneOfOne) {
  struct Row {
    const char* name;
    int bosses;
    int expected;  // index of the boss shown, -1 none
  };
  const Row rows[] = {{"two bosses", 2, 0}, {"one boss", 1, 0}, {"no boss", 0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    // The log is cleared per row because the last check depends on whether this row, and no
    // earlier one, wrote the message.
    engine.log.clear();
    build();
    std::vector<eng::Object*> bosses;
    for (int i = 0; i < row.bosses; ++i) {
      eng::Object& b = world().create("boss" + std::to_string(i));
      b.setActive(false);
      bosses.push_back(&b);
      cc->boss.push_back(b);
    }
    for (int draw = 0; draw < 5; ++draw) {
      for (eng::Object* b : bosses) b->setActive(false);
      cc->ShowBoss();
      frame();
      EXPECT_TRUE(shown("RunCanvas/bossShowpanel"));
      // The introduction panel stays for two seconds, and the boss must be active by the time it
      // has gone.
      runUntil(engine.time.unscaledTime + 2.05);
      EXPECT_FALSE(shown("RunCanvas/bossShowpanel"));
      for (int i = 0; i < row.bosses; ++i) EXPECT_EQ(bosses[size_t(i)]->activeSelf(), i == row.expected);
    }
    EXPECT_EQ(engine.log.contains("has no boss to bring"), row.expected < 0);
  }
}

// Both delays count from the defeat: its panel closes after two seconds and the completion follows
// at seven, not seven seconds after the closing.
TEST_F(RunFlow, TheBossDefeatLeadsToTheCompletionSevenSecondsLater) {
  build();
  cc->winningPanel();
  frame();
  EXPECT_TRUE(shown("RunCanvas/bossDefeat"));
  const double t0 = engine.time.unscaledTime;
  runUntil(t0 + 2.05);
  EXPECT_FALSE(shown("RunCanvas/bossDefeat"));
  runUntil(t0 + 6.9);
  EXPECT_FALSE(shown("RunCanvas/panel_gameCompleat"));
  runUntil(t0 + 7.1);
  EXPECT_TRUE(shown("RunCanvas/panel_gameCompleat"));
}

// play_level has no effect until playBtn has been called, so mode stays 1 at first and becomes 2
// on the second try. The restart stores 2 at once, while the class-level flag is raised about five
// seconds later, when the overlay has had its time.
TEST_F(RunFlow, RestartShowsTheLoadingOverlayThenReloadsWithTheRestartFlag) {
  build();
  cc->play_level();  // not enabled yet: nothing
  EXPECT_EQ(cc->mode, 1);
  cc->playBtn();
  cc->play_level();
  EXPECT_EQ(cc->mode, 2);
  cc->click_restart();
  frame();
  EXPECT_TRUE(shown("RunCanvas/Loadingimage"));
  EXPECT_EQ(prefs().getInt("restart"), 2);
  runUntil(engine.time.unscaledTime + 4.9);
  EXPECT_FALSE(game::canves_click::Fromrestart);
  runUntil(engine.time.unscaledTime + 0.2);
  EXPECT_TRUE(game::canves_click::Fromrestart);
}

}  // namespace
