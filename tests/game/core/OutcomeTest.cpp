/*
 * Plays a level of the real scene to its end and checks what follows: pay and panels after a win,
 * a revive offer or the failed panel after a death, the reload on leaving, and the rating dialog.
 * A test sets its preferences, calls startLevel, reports the outcome with LevelFailed or
 * Levelcompleted, then advances frames or unscaled time before it reads the panels, the store and
 * the time scale. Tables of cases call fresh() before each row, since the store, the class-level
 * state and the ads manager outlive a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/play/PlayerCollision.h"
#include "game/ui/RatingDialog.h"
#include "game/ui/UserInterfaceController.h"
#include "game/ads/AdsRig.h"
#include "game/core/LevelStart.h"
#include "support/GameFixture.h"

namespace {

using game::GameManager;
using Pointer = eng::PointerEvent::Type;

constexpr const char* kComplete = "Canvas/levelCompletePanel";
constexpr const char* kFailed = "Canvas/levelFailedPanel";
constexpr const char* kRevive = "Canvas/revivePanel";
constexpr const char* kRating = "Canvas/rateUsPanel";

struct OutcomeTest : test::GameFixture {
  game::AdsManager& ads() { return game::AdsManager::Instance(); }
  // Unscaled time, because the game's own clock runs at half speed after a death and stands still
  // during an offer; a wait measured on it would not end.
  double now() const { return engine.time.unscaledTime; }
  double timeScale() const { return engine.time.timeScale(); }
  int pref(const char* key) { return prefs().getInt(key); }
  std::string text(const std::string& path) { return obj(path).get<eng::Label>()->text; }

  // The networks serve no video while this stands: no rewarded ad fills, and the secondary
  // network never starts, so nothing of it loads.
  std::optional<game::AdsConfigOverride> noVideo_;

  // As the application starts: an empty store, no class-level state, no video loaded.
  void fresh() {
    prefs().deleteAll();
    GameManager::resetClassState();
    // The ads manager is reached through one shared instance, so a loaded video or an unclaimed
    // reward from one row would otherwise change which offers the next row sees.
    ads().rewardedAd.reset();
    ads().secondaryRewardReady = false;
    ads().watchedReviveVideo = false;
    ads().giveDoubleReward = false;
  }

  // A returning player (privacy panel and tutorial behind them) a few seconds into a level; with
  // `video`, a rewarded video is loaded and ready before play starts.
  void startLevel(int level, int gems = 5, bool video = false) {
    // Writes Level and diamonds itself, so a test sets only the other preferences, such as Rated,
    // and does so after fresh() and before this call. The override goes into a member because it
    // must stay in force after the call returns.
    test::startPlaying(*this, level, gems, video, noVideo_);
  }

  // The knife dies; returns once the revive offer is up (3 s of slow motion later).
  double failIntoOffer() {
    // May follow an earlier LevelFailed in the same test: the second report is ignored and the
    // wait is for the offer already on its way.
    gm().LevelFailed();
    // The offer is due after 3 s, so half a second of slack is left; the limit keeps a missing
    // offer from looping for ever.
    const double until = now() + 3.5;
    while (!active(kRevive) && now() < until) frame();
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(active(kRevive)) << "no revive offer";
    return now();
  }

  // A finger on the widget at `path`, pressed and released: it must be showing and be what a
  // press at its centre hits, as it would be for a player.
  void tap(const std::string& path) {
    // A failed assertion in here leaves only this function; the calling test goes on and fails
    // further in its own checks.
    eng::Object& o = obj(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path << " is not showing";
    const auto centre = engine.ui.screenCentre(o);
    ASSERT_TRUE(centre) << path << " is not a widget";
    const auto hit = engine.ui.hitTest(*centre);
    // Compares the object that was hit with the one asked for, so a panel lying over the button
    // fails the tap instead of receiving it.
    ASSERT_TRUE(hit.button && &hit.button->object() == &o)
        << path << " is covered by " << (hit.target ? hit.target->path() : "nothing");
    // Press and release go in separate ticks, so each tap also moves the game on by two frames.
    for (Pointer type : {Pointer::Down, Pointer::Up}) {
      eng::FrameInput in;
      in.pointer.push_back({type, *centre});
      engine.tick(in);
    }
  }
  // The same hit test as in tap, but as a plain answer and without pressing. The path must name a
  // widget, because the centre is used without a check.
  bool usable(const std::string& path) {
    const auto hit = engine.ui.hitTest(*engine.ui.screenCentre(obj(path)));
    return hit.button && &hit.button->object() == &obj(path);
  }
};

// ---------------------------------------------------------------------------------------------
// Completion

TEST_F(OutcomeTest, CompletionPromptsARatingOpensTheStoreOnceAndShowsItsPanelByLevelAndRecord) {
  struct Row {
    const char* name;
    int level;
    bool rated, visited;
    bool standIn;  // the test's own stand-in store panel, else the knife store the scene builds
    bool rating, panel, store;
  };
  // In these rows the rating prompt comes after levels 2 and 5 while Rated is unset, and the store
  // opens only after level 3 while StoreVisit is unset. The panel is held back when the prompt at
  // level 2 or the store at level 3 for a rated player takes its place.
  const std::vector<Row> rows = {
      {"level 2, never rated: only the rating prompt", 2, false, false, true, true, false, false},
      {"level 2, rated, store visited: only the panel", 2, true, true, true, false, true, false},
      {"level 3, never rated, store never visited: the panel and the store", 3, false, false, true, false, true, true},
      {"level 3, rated, store never visited: only the store", 3, true, false, true, false, false, true},
      {"level 3, rated, store never visited, the scene's own store: only the store", 3, true, false, false, false,
       false, true},
      {"level 4, never rated, store visited: the panel alone", 4, false, true, true, false, true, false},
      {"level 4, rated, store never visited (the run raised the level): the panel", 4, true, false, true, false, true,
       false},
      {"level 5, never rated, store visited: the prompt and the panel", 5, false, true, true, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    if (row.rated) prefs().setInt("Rated", 1);
    if (row.visited) prefs().setInt("StoreVisit", 1);
    startLevel(row.level);
    // The stand-in only shows whether a store was opened.
    if (row.standIn) {
      eng::Object& standIn = world().create("knifeStorePanel");
      // Starts hidden, so that finding it active later can only mean that completion opened it.
      standIn.setActive(false);
      gm().ui->knifeStorePanel = standIn;
    }
    // Taken after the swap above, so that it refers to the panel the controller will really open.
    eng::Object& store = *gm().ui->knifeStorePanel;

    gm().Levelcompleted();
    frame();
    EXPECT_EQ(active(kRating), row.rating);
    EXPECT_EQ(active(kComplete), row.panel);
    EXPECT_EQ(store.activeSelf(), row.store);
    // Groups as (visited or level 3) ? 1 : 0. After level 3 the visit is on record whether it was
    // seeded or the store has just opened.
    EXPECT_EQ(pref("StoreVisit"), row.visited || row.level == 3 ? 1 : 0);
  }
}

TEST_F(OutcomeTest, CompletionPaysAHundredPerLevelRaisesTheLevelAndShowsTheLevelsEarnings) {
  struct Row {
    const char* name;
    int level;
    float earnedBefore;  // jugs, words and digits of the level
    const char* shown;
    const char* doubledOffer;
  };
  // Shown is the earlier earnings plus 100 per level, and the offer is twice that: 17 + 12 * 100 =
  // 1217, doubled 2434.
  const std::vector<Row> rows = {
      {"level 1 after two glasses", 1, 40, "140", "280"},
      {"level 7 with nothing else", 7, 0, "700", "1400"},
      {"level 12 after a word and a digit", 12, 17, "1217", "2434"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    // With both set, neither the rating prompt nor the store can stand in for the completion
    // panel.
    prefs().setInt("Rated", 1);
    prefs().setInt("StoreVisit", 1);
    startLevel(row.level, 5, true);
    GameManager::rewardSoFar = row.earnedBefore;
    const int coins = pref("coins");

    gm().Levelcompleted();
    frame();
    // Only the level's hundred per level is added here: in the first row coins rise by 100, not
    // 140, though the label shows 140.
    EXPECT_EQ(pref("coins"), coins + 100 * row.level);
    EXPECT_EQ(pref("Level"), row.level + 1);
    EXPECT_EQ(text(std::string(kComplete) + "/scoreText1"), row.shown);
    // The rating panel is hidden in this test, but its label is filled all the same, and text()
    // reads it without asking whether it shows.
    EXPECT_EQ(text(std::string(kRating) + "/scoreText2"), row.shown);
    EXPECT_EQ(text(std::string(kComplete) + "/singleReward/singleScoreText"), row.shown);
    EXPECT_EQ(text(std::string(kComplete) + "/doubleReward/doubleScoreText"), row.doubledOffer);
    EXPECT_TRUE(active(std::string(kComplete) + "/doubleReward")) << "a video is ready";
    EXPECT_FALSE(active(std::string(kComplete) + "/singleReward"));
    EXPECT_TRUE(active("confeti"));
    runUntil(now() + 3.1);
    EXPECT_FALSE(active("confeti"));

    // A second report (a boss's death after the spawn director's) pays nothing more.
    gm().Levelcompleted();
    frame();
    EXPECT_EQ(pref("coins"), coins + 100 * row.level);
    EXPECT_EQ(pref("Level"), row.level + 1);
  }
}

TEST_F(OutcomeTest, TheDoubledRewardPaysTheEarningsAgainAndOnlyItsOwnLabelShowsTheDouble) {
  prefs().setInt("Rated", 1);
  prefs().setInt("StoreVisit", 1);
  startLevel(1, 5, true);
  GameManager::rewardSoFar = 50;
  gm().Levelcompleted();
  frame();
  // 50 earned before plus 100 for level 1.
  ASSERT_FLOAT_EQ(GameManager::rewardSoFar, 150);

  tap(std::string(kComplete) + "/doubleReward/watchVideoToClaimDoubleReward");
  EXPECT_EQ(ads().rewardType, 3);
  // Read after completion has paid its 100, so the difference below is the video's payment alone.
  const int coins = pref("coins");
  test::watchAd(*this);
  EXPECT_EQ(pref("coins"), coins + 150);
  // The running total takes the second 150 as well, and the doubled label shows that total.
  EXPECT_FLOAT_EQ(GameManager::rewardSoFar, 300);
  EXPECT_EQ(text(std::string(kComplete) + "/doubled/doubledText"), "300");
  EXPECT_TRUE(active(std::string(kComplete) + "/doubled"));
  EXPECT_FALSE(active(std::string(kComplete) + "/doubleReward"));
  for (const char* path : {"/scoreText1", "/singleReward/singleScoreText"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(text(kComplete + std::string(path)), "150");
  }
  // Further frames would show a reward report that was left standing and paid again.
  frames(3);
  EXPECT_EQ(pref("coins"), coins + 150) << "one video, one payment";
}

// ---------------------------------------------------------------------------------------------
// Failure and revive

TEST_F(OutcomeTest, AFailureOffersAReviveOnlyWhenThePlayerCouldTakeOne) {
  struct Row {
    const char* name;
    int gems;
    bool video;
    bool offer, byGem, byVideo;
  };
  // One gem is not enough for an offer and two are, although a revive takes a single gem. A ready
  // video is enough by itself.
  const std::vector<Row> rows = {
      {"1 gem and no video: failed at once", 1, false, false, false, false},
      {"no gems and a video: the video alone", 0, true, true, false, true},
      {"2 gems and no video: the gem alone", 2, false, true, true, false},
      {"gems and a video: both", 5, true, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    startLevel(1, row.gems, row.video);
    const double died = now();
    gm().LevelFailed();
    frame();
    EXPECT_EQ(active(kFailed), !row.offer);
    if (!row.offer) {
      EXPECT_FALSE(active("player"));
      // Past the 3 s at which an offer would have appeared, so a late one would be caught too.
      runUntil(died + 3.1);
      EXPECT_FALSE(active(kRevive));
      EXPECT_DOUBLE_EQ(timeScale(), 1);
      continue;
    }
    // Slow motion first: 1.5 s of game time at half speed.
    runUntil(died + 2.95);
    EXPECT_FALSE(active(kRevive));
    // 1.5 s of game time at half speed is 3 s of real time, so the offer must be absent at 2.95 s
    // and present here.
    runUntil(died + 3.05);
    ASSERT_TRUE(active(kRevive));
    EXPECT_FALSE(active("player"));
    EXPECT_EQ(active(std::string(kRevive) + "/RvG"), row.byGem);
    EXPECT_EQ(active(std::string(kRevive) + "/RvV"), row.byVideo);
    // The time scale is read a frame after the offer appears, by when the game must stand still.
    frame();
    EXPECT_DOUBLE_EQ(timeScale(), 0);
  }
}

TEST_F(OutcomeTest, AnOfferLeftAloneShowsSkipAtTwoSecondsAndTheFailedPanelAtFourAndAHalfOfRealTime) {
  startLevel(1);
  GameManager::rewardSoFar = 40;
  const double offered = failIntoOffer();
  struct Row {
    double at;  // real seconds since the offer
    bool skip, offer, failed;
  };
  // The last row expects skip to be on while the offer is gone: closing the panel hides the button
  // through its parent and leaves its own flag set, which is why activeSelf() is read below.
  for (const Row& row : std::vector<Row>{
           {1.95, false, true, false}, {2.0, true, true, false}, {4.45, true, true, false}, {4.5, true, false, true}}) {
    SCOPED_TRACE(row.at);
    runUntil(offered + row.at);
    EXPECT_EQ(obj(std::string(kRevive) + "/skipButton").activeSelf(), row.skip);
    EXPECT_EQ(active(kRevive), row.offer);
    EXPECT_EQ(active(kFailed), row.failed);
    EXPECT_DOUBLE_EQ(timeScale(), 0);
  }
  // A lost level shows just what was earned in it; no hundred per level is added.
  EXPECT_EQ(text(std::string(kFailed) + "/scoreText3"), "40");
}

TEST_F(OutcomeTest, SkippingTheOfferShowsTheFailedPanelAtOnce) {
  startLevel(1);
  const double offered = failIntoOffer();
  // The skip button shows only from 2 s on, and tap() refuses a widget that is not showing.
  runUntil(offered + 2.1);
  tap(std::string(kRevive) + "/skipButton");
  EXPECT_FALSE(active(kRevive));
  EXPECT_TRUE(active(kFailed));
}

TEST_F(OutcomeTest, AGemRevivesAfterACountdownAndTheNextDeathFailsAtOnce) {
  // Gems and a video are both at hand, so when the second death fails at once it is not for lack
  // of a way to pay.
  startLevel(1, 5, true);
  failIntoOffer();
  tap(std::string(kRevive) + "/RvG/useGemsToRevive");
  const double revived = now();
  EXPECT_EQ(pref("diamonds"), 4);
  EXPECT_FALSE(active(kRevive));
  EXPECT_TRUE(active("player"));
  EXPECT_TRUE(active("Canvas/threeTwoOne"));
  EXPECT_FLOAT_EQ(gm().pc->playerHealth, 100);
  // The countdown lasts one real second. It has to run on unscaled time, as the time scale is
  // still 0 until it ends.
  runUntil(revived + 0.95);
  EXPECT_DOUBLE_EQ(timeScale(), 0) << "the countdown holds the game";
  runUntil(revived + 1.05);
  EXPECT_DOUBLE_EQ(timeScale(), 1);
  EXPECT_FALSE(active("Canvas/threeTwoOne"));
  EXPECT_FALSE(gm().gameFailed);
  EXPECT_TRUE(gm().bgMusic->activeSelf()) << "the music comes back with play";

  gm().LevelFailed();
  frame();
  EXPECT_TRUE(active(kFailed));
  // Waits beyond the 3 s a new offer would take to appear.
  runUntil(now() + 3.5);
  EXPECT_FALSE(active(kRevive)) << "one revive per level";
  EXPECT_EQ(pref("diamonds"), 4);
}

TEST_F(OutcomeTest, AReviveLeavesMusicThePlayerSwitchedOffSilent) {
  prefs().setInt("initialSound", 1);  // a player who has been here and switched the music off
  // Stored before the level starts, so that the scene opens with the music already off.
  prefs().setInt("music", 0);
  startLevel(1, 5, true);
  failIntoOffer();
  tap(std::string(kRevive) + "/RvG/useGemsToRevive");
  // Well past the one-second countdown, after which the music would be back for a player who has
  // it on.
  runUntil(now() + 2.5);
  EXPECT_FALSE(gm().bgMusic->activeSelf());
}

TEST_F(OutcomeTest, AVideoRevivesEvenWhenItEndsAfterTheOfferLapsed) {
  // No gems, so the video is the only way to revive.
  startLevel(1, 0, true);
  const double offered = failIntoOffer();
  tap(std::string(kRevive) + "/RvV/watchVideoForRevive");
  EXPECT_EQ(ads().rewardType, 2);
  // The offer lapses at 4.5 s even though its video was asked for, so the failed panel is up
  // before the video is watched.
  runUntil(offered + 5);
  ASSERT_TRUE(active(kFailed));

  test::watchAd(*this);
  EXPECT_FALSE(ads().watchedReviveVideo);
  // The revive has to take down the failed panel as well as bring back the knife.
  EXPECT_FALSE(active(kFailed));
  EXPECT_FALSE(active(kRevive));
  EXPECT_TRUE(active("player"));
  runUntil(now() + 1.05);
  EXPECT_DOUBLE_EQ(timeScale(), 1);
}

TEST_F(OutcomeTest, ARevivePaysOnlyForAStandingOffer) {
  struct Row {
    const char* name;
    bool failFirst;  // a direct failure: no offer was made
    std::function<void(OutcomeTest&)> claim;
  };
  // A video report is made by setting the flag the ads manager would leave, and the gem claim by
  // calling the handler directly, since no button for it is showing.
  const std::vector<Row> rows = {
      {"a video report during play", false, [](OutcomeTest& t) { t.ads().watchedReviveVideo = true; }},
      {"a video report after a direct failure", true, [](OutcomeTest& t) { t.ads().watchedReviveVideo = true; }},
      {"the gem revive with no offer", false, [](OutcomeTest& t) { t.gm().useGemsToRevive(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    // One gem and no video makes the death fail at once, so that row has a dead knife but never an
    // offer.
    startLevel(1, row.failFirst ? 1 : 5);
    if (row.failFirst) {
      gm().LevelFailed();
      frame();
    }
    // Shown during play and hidden after a failure; a refused claim must leave it as it was in
    // both cases.
    const bool playerShown = active("player");
    row.claim(*this);
    // Gives the game frames in which to notice the flag and clear it.
    frames(2);
    EXPECT_FALSE(gm().alreadyTaken);
    EXPECT_EQ(pref("diamonds"), row.failFirst ? 1 : 5);
    EXPECT_EQ(active("player"), playerShown);
    EXPECT_DOUBLE_EQ(timeScale(), 1);
    EXPECT_FALSE(ads().watchedReviveVideo) << "the report is consumed all the same";
  }
}

// ---------------------------------------------------------------------------------------------
// The level ends once

TEST_F(OutcomeTest, TwoDeathsInOneStepFailTheLevelOnce) {
  // With one gem and no video there is no offer to wait for, so the failure is final within the
  // frames below.
  startLevel(1, 1);
  gm().LevelFailed();
  gm().LevelFailed();
  frames(2);
  int fails = 0;
  // rfind with position 0 matches only at the start of the event, and each match adds 1; an event
  // with a longer name that begins the same way would count too.
  for (const std::string& e : engine.analytics.events()) fails += e.rfind("level_fail", 0) == 0;
  EXPECT_EQ(fails, 1);
}

TEST_F(OutcomeTest, ADeathAfterTheLevelIsWonChangesNothing) {
  prefs().setInt("Rated", 1);
  prefs().setInt("StoreVisit", 1);
  startLevel(1);
  gm().Levelcompleted();
  gm().LevelFailed();
  // Long enough for both the 3 s of slow motion and an offer to have shown, had the death been
  // accepted.
  runUntil(now() + 5);
  EXPECT_TRUE(active(kComplete));
  EXPECT_FALSE(active(kRevive));
  EXPECT_FALSE(active(kFailed));
  EXPECT_DOUBLE_EQ(timeScale(), 1);
  EXPECT_EQ(pref("Level"), 2);
}

TEST_F(OutcomeTest, ACompletionWhileTheKnifeIsDownCountsOnlyIfThePlayerRevives) {
  for (bool revives : {true, false}) {
    SCOPED_TRACE(revives ? "revived" : "left to lapse");
    fresh();
    prefs().setInt("Rated", 1);
    prefs().setInt("StoreVisit", 1);
    startLevel(1);
    gm().LevelFailed();
    // Reported between the death and the offer: it has to be held back, neither paid now nor
    // forgotten, until the offer is settled.
    gm().Levelcompleted();
    const double offered = failIntoOffer();
    EXPECT_EQ(pref("Level"), 1);
    EXPECT_FALSE(active(kComplete));
    if (revives) {
      tap(std::string(kRevive) + "/RvG/useGemsToRevive");
      // The held completion takes effect once the revive countdown has run out.
      runUntil(now() + 1.05);
      EXPECT_EQ(pref("Level"), 2);
      EXPECT_TRUE(active(kComplete));
    } else {
      // Just past the 4.5 s at which the offer lapses; the held completion is then dropped and the
      // level stays at 1.
      runUntil(offered + 4.6);
      EXPECT_TRUE(active(kFailed));
      EXPECT_EQ(pref("Level"), 1);
      EXPECT_FALSE(active(kComplete));
    }
  }
}

TEST_F(OutcomeTest, AJugTargetReachedBeforeTheDeathStillCompletesTheLevelAfterARevive) {
  prefs().setInt("Rated", 1);
  prefs().setInt("StoreVisit", 1);
  startLevel(1);
  gm().gameCompleted = true;  // as the jug reports its target
  gm().LevelFailed();
  failIntoOffer();
  tap(std::string(kRevive) + "/RvG/useGemsToRevive");
  // The revive must not clear this flag, or the level could no longer be completed by the target
  // already reached.
  EXPECT_TRUE(gm().gameCompleted);
  // The spawn director sees it on its next turn and completes the level 5 s later.
  runUntil(now() + 10);
  // The wait of 10 s covers the one-second countdown, the director's next turn and its 5 s delay.
  EXPECT_EQ(pref("Level"), 2);
  EXPECT_TRUE(active(kComplete));
}

// ---------------------------------------------------------------------------------------------
// Leaving the level

TEST_F(OutcomeTest, NextRestartAndHomeReloadTheSceneWithTheirIntentAndAnInterstitial) {
  struct Row {
    const char* name;
    bool failed;
    std::string control;
    // Points at the class-level flag the button should set. It is checked twice: true right after
    // the tap, and false once the new scene has used it.
    bool* intent;
    bool startsByItself;
  };
  const std::vector<Row> rows = {
      {"next level from the completion panel", false, std::string(kComplete) + "/Next", &GameManager::next, true},
      {"retry from the completion panel", false, std::string(kComplete) + "/Restart", &GameManager::restart, true},
      {"menu from the completion panel", false, std::string(kComplete) + "/Home", &GameManager::home, false},
      {"try again from a lapsed offer, the game stopped", true, std::string(kFailed) + "/Restart",
       &GameManager::restart, true},
      {"menu from a lapsed offer", true, std::string(kFailed) + "/Home", &GameManager::home, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    prefs().setInt("Rated", 1);
    prefs().setInt("StoreVisit", 1);
    startLevel(1);
    if (row.failed) {
      // 4.6 s after the offer it has lapsed and the failed panel shows, with the game still
      // stopped, so the reload must also set time going again.
      runUntil(failIntoOffer() + 4.6);
      ASSERT_DOUBLE_EQ(timeScale(), 0);
    } else {
      gm().Levelcompleted();
      frame();
    }
    // Counts taken before the tap; the checks below look for a change from them, as earlier rows
    // leave their own entries behind.
    const size_t fallbacks = engine.log.count("Showing Ad: ");
    const int loads = engine.scenes.loadCount();
    const eng::Id before = gm().id();

    tap(row.control);
    // Must be read before loading finishes, because the new scene clears the flag.
    EXPECT_TRUE(*row.intent);
    // The primary interstitial when it has loaded, else the secondary network is asked.
    const bool asked = engine.log.count("Showing Ad: ") == fallbacks + 1 ||
                       test::runFor(*this, [&] { return test::shownAd(*this) != nullptr; }, 1);
    EXPECT_TRUE(asked) << "no interstitial was asked for";
    frame();
    finishLoading();
    EXPECT_EQ(engine.scenes.loadCount(), loads + 1);
    // A different id shows that the manager was built anew and not kept from the old scene.
    EXPECT_NE(gm().id(), before);
    runUntil(now() + 2);  // the loading overlay has made its menu decision
    EXPECT_DOUBLE_EQ(timeScale(), 1);
    // Next and restart have play already scheduled, with the menu kept away; home has nothing
    // scheduled and leaves the menu up.
    EXPECT_EQ(gm().isInvoking("DS"), row.startsByItself);
    EXPECT_EQ(active("Canvas/mM"), !row.startsByItself);
    EXPECT_FALSE(*row.intent) << "the new scene has taken the intent";
    // There is an ad to close only if the primary network showed one; a request to the secondary
    // is seen in the log alone.
    if (test::shownAd(*this)) test::tapWidget(*this, "AdsCanvas/FullScreenAd/CloseAd");
  }
}

// ---------------------------------------------------------------------------------------------
// The rating dialog

TEST_F(OutcomeTest, TheRatingDialogCountsARatingOrAMailAndThenShowsTheLevelsPanel) {
  enum class Link { None, Store, Mail };
  struct Row {
    const char* name;
    int stars;  // tapped first; 0: none
    const char* control;
    Link link;
  };
  // The star count picks what rateButton opens: 4 and 5 lead to the store page, 2 to a mail. Three
  // stars are used only to decline, so the table does not fix their link.
  const std::vector<Row> rows = {
      {"five stars rate us on the store page", 5, "rateButton", Link::Store},
      {"four stars rate us on the store page", 4, "rateButton", Link::Store},
      {"two stars write to us instead", 2, "rateButton", Link::Mail},
      {"writing to us needs no stars", 0, "WriteToUs", Link::Mail},
      {"not now counts as nothing", 3, "LevelCompleteOnpanel", Link::None},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh();
    // Level 2 with Rated unset brings up the prompt alone, which leaves the completion panel to be
    // shown by the dialog.
    startLevel(2);
    gm().Levelcompleted();
    frame();
    ASSERT_TRUE(active(kRating));
    const auto& dialog = *obj(kRating).get<game::RatingDialog>();
    const std::string rate = std::string(kRating) + "/rateButton";
    EXPECT_FALSE(usable(rate)) << "no star chosen yet";

    if (row.stars > 0) tap(std::string(kRating) + "/Star" + std::to_string(row.stars));
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      // Star names count from 1 and the loop from 0, so with 4 stars tapped Star1 to Star4 are lit
      // and Star5 is not.
      const auto* star = obj(std::string(kRating) + "/Star" + std::to_string(i + 1)).get<eng::Image>();
      EXPECT_EQ(star->sprite, i < row.stars ? dialog.starOn : dialog.starOff);
    }
    // Only URLs opened after this point belong to the row.
    const size_t opened = engine.platform.openedURLs().size();
    tap(std::string(kRating) + "/" + row.control);

    // A mail counts as having rated, so the prompt does not return; declining leaves the record at
    // 0 and the prompt can come again.
    EXPECT_EQ(pref("Rated"), row.link == Link::None ? 0 : 1);
    const auto& urls = engine.platform.openedURLs();
    if (row.link == Link::None) {
      EXPECT_EQ(urls.size(), opened);
    } else {
      // Fatal, because back() on an empty list would be undefined behaviour.
      ASSERT_EQ(urls.size(), opened + 1);
      EXPECT_EQ(urls.back(), row.link == Link::Store ? dialog.storeURL : dialog.mailURL);
    }
    EXPECT_FALSE(active(kRating));
    // This panel was held back while the prompt was up, and each way out of the dialog must bring
    // it on.
    EXPECT_TRUE(active(kComplete));
  }
}

}  // namespace
