/*
 * Covers what the run's menus do with the stored settings, the back key, the knife picker, the
 * video reward and the privacy link. The tests seed the in-memory store, build the panels, call a
 * handler or press the key, and read back panels, store, log or the platform's records. The store
 * outlives a TearDown, which lets one test check what a second start finds in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunPanelsFixture.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/second_game/ui/canves_click.h"

namespace {

struct RunMenus : test::RunPanelsFixture {};

TEST_F(RunMenus, AFreshStoreGetsEveryDefaultOnceAndExistingValuesStay) {
  // The wall clock is fixed before build() because enabling the panels writes the current date
  // into the store as text.
  eng::LocalDateTime christmas{2026, 12, 25, 9, 30, 0, 0, 5};
  engine.platform.setWallClockStart(eng::toEpochMillis(christmas));
  build();
  EXPECT_EQ(prefs().getInt("HighScore"), 50);
  EXPECT_EQ(prefs().getInt("knifSelect"), 1);
  EXPECT_EQ(prefs().getInt("restart"), 0);
  EXPECT_EQ(prefs().getInt("jugFilled"), 2);
  EXPECT_EQ(prefs().getString("lastgiftdatetime"), "Friday, December 25, 2026");
  EXPECT_FLOAT_EQ(prefs().getFloat("SliderMaxVal"), 30.f);
  EXPECT_EQ(prefs().getInt("Level"), 1);
  EXPECT_FLOAT_EQ(prefs().getFloat("FallSpeed"), 1.3f);

  // A second enabling writes nothing over what the player has.
  prefs().setInt("jugFilled", 7);
  // Zero is a value the player can have, so a default may be written only where the key is
  // missing, not where it reads as 0.
  prefs().setInt("Level", 0);
  // Hiding and showing the canvas runs its enabling code again without a new scene.
  obj("RunCanvas").setActive(false);
  obj("RunCanvas").setActive(true);
  EXPECT_EQ(prefs().getInt("jugFilled"), 7);
  EXPECT_EQ(prefs().getInt("Level"), 0);
}

// Knife numbers start at 1, so 0 and -3 both become 1 while 2 is kept.
TEST_F(RunMenus, AKnifeChoiceOfZeroOrLessIsRaisedToTheFirstKnife) {
  for (int32_t stored : {0, -3, 2}) {
    SCOPED_TRACE(stored);
    TearDown();
    prefs().setInt("knifSelect", stored);
    build();
    EXPECT_EQ(prefs().getInt("knifSelect"), stored <= 0 ? 1 : stored);
  }
}

// Both games share one store, so the reset takes the main game's coins too. The next start brings
// back this game's defaults, jugFilled at 2, but no coins key.
TEST_F(RunMenus, ResettingErasesBothGamesAndTheNextStartSeedsTheDefaultsAgain) {
  prefs().setInt("coins", 900);  // the main game's
  prefs().setInt("jugFilled", 40);
  prefs().setInt("Unlockedlevelis3", 1);
  build();
  cc->ResetPlayerPrafabs();
  EXPECT_TRUE(prefs().entries().empty());
  TearDown();
  build();
  EXPECT_FALSE(prefs().hasKey("coins"));
  EXPECT_EQ(prefs().getInt("jugFilled"), 2);
  EXPECT_EQ(prefs().getInt("Unlockedlevelis3"), 0);
}

// One press does one thing, and the first matching case wins. With the menu and the question both
// open the question just stays; the game quits when the question stands alone. Closing the shop
// leaves game over in front and does not bring the menu up.
TEST_F(RunMenus, TheBackKeyClosesOrAsksInTheOrderOfThePanelsShown) {
  struct Row {
    const char* name;
    std::vector<const char*> open;  // shown before the press (the home panel is hidden otherwise)
    bool playing;
    bool faile;
    std::vector<const char*> shownAfter;
    std::vector<const char*> hiddenAfter;
    bool quits;
  };
  const Row rows[] = {
      {"play pauses", {}, true, false, {"panel_GamePause"}, {}, false},
      {"the home menu asks before quitting", {"panel_home"}, false, false, {"Quit_panel"}, {}, false},
      {"asked again while the menu shows", {"panel_home", "Quit_panel"}, false, false, {"Quit_panel"}, {}, false},
      {"the daily gifts close onto the menu",
       {"panel_dailyBomes"},
       false,
       false,
       {"panel_home"},
       {"panel_dailyBomes"},
       false},
      {"the settings close onto the menu", {"panel_setting"}, false, false, {"panel_home"}, {"panel_setting"}, false},
      {"the shop over game over closes alone",
       {"panel_store", "panel_gameOver"},
       false,
       false,
       {"panel_gameOver"},
       {"panel_store", "panel_home"},
       false},
      {"a countdown to play blocks the menu", {"panel_setting"}, false, true, {"panel_setting"}, {"panel_home"}, false},
      // Last: a quit cannot be taken back within the test.
      {"the question alone quits", {"Quit_panel"}, false, false, {}, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    build();
    // The panels a fresh start may show are hidden first, so that the row's own list decides which
    // case the key meets.
    obj("RunCanvas/panel_home").setActive(false);
    obj("RunCanvas/Loadingimage").setActive(false);
    for (const char* p : row.open) obj(std::string("RunCanvas/") + p).setActive(true);
    gm->isPlaying = row.playing;
    gm->faile_bool = row.faile;
    backKey();
    for (const char* p : row.shownAfter) EXPECT_TRUE(shown(std::string("RunCanvas/") + p)) << p;
    for (const char* p : row.hiddenAfter) EXPECT_FALSE(shown(std::string("RunCanvas/") + p)) << p;
    EXPECT_EQ(engine.platform.quitRequested(), row.quits);
  }
}

// Knife numbers count from 1 and the list from 0: choosing 3 highlights index 2 and shows
// "knife_2". That knife is not unlocked in a fresh store, so the lock and the buy buttons appear.
TEST_F(RunMenus, TheKnifePickerHighlightsThePickAndPreviewsItsLargePicture) {
  build();
  cc->click_knifSelect(3);
  for (size_t i = 0; i < cc->knivesBtn.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cc->knivesBtn[i]->get<eng::Image>()->sprite, i == 2 ? cc->Higlight_image : cc->Normal_image);
  }
  EXPECT_EQ(cc->knifSElect->sprite, "knife_2");
  EXPECT_TRUE(cc->imgLock->activeSelf());
  for (const eng::ObjectRef& b : cc->btnBuy) EXPECT_TRUE(b->activeSelf());
}

// Choice 5 shows "knife_4". Choice 99 has no button, so the picture stays as it was and the log
// says why.
TEST_F(RunMenus, TheStoredChoiceIsShownAndOneTheSceneLacksIsToldNotReadPastTheList) {
  prefs().setInt("knifSelect", 5);
  build();
  cc->check_lock();
  EXPECT_EQ(cc->knifSElect->sprite, "knife_4");
  prefs().setInt("knifSelect", 99);
  cc->check_lock();
  EXPECT_EQ(cc->knifSElect->sprite, "knife_4");
  EXPECT_TRUE(engine.log.contains("names no knife button"));
}

// The jugs start two below the largest value, and the reward must stop at INT32_MAX instead of
// wrapping to a negative count. The score grows by 500 as usual.
TEST_F(RunMenus, TheVideoRewardAddsJugsAndScoreWithoutOverflowing) {
  prefs().setInt("jugFilled", INT32_MAX - 2);
  build();
  const int32_t score = prefs().getInt("HighScore");
  cc->WatchVediotoErn();
  EXPECT_EQ(prefs().getInt("jugFilled"), INT32_MAX);
  EXPECT_EQ(prefs().getInt("HighScore"), score + 500);
}

TEST_F(RunMenus, ThePrivacyPageOpensThroughTheLinkOpenerAndABadAddressIsRefused) {
  build();
  cc->PrivacyPolicy();
  // Asserted rather than expected, because front() on an empty list is undefined.
  ASSERT_EQ(engine.platform.openedURLs().size(), 1u);
  EXPECT_EQ(engine.platform.openedURLs().front().rfind("https://", 0), 0u);
  cc->privacyPolicyUrl = "file:///etc/passwd; rm -rf ~";
  cc->PrivacyPolicy();
  // The count is still 1, so the refused address never reached the list of opened links.
  EXPECT_EQ(engine.platform.openedURLs().size(), 1u);
  EXPECT_TRUE(engine.log.contains("could not be opened"));
}

}  // namespace
