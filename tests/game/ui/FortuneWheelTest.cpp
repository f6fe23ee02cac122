/*
 * Checks the fortune wheel's rules on a small hand-built panel: turns and their daily renewal, the
 * spin's motion, the prizes, the countdown and the turn earned by a video. Results are read from
 * the settings store, the labels and the objects' active state. Tests steer three things: the
 * stored settings, the wall clock and the random seed. Since the wheel takes up stored values when
 * its panel opens, a test writes them first and then calls open. The clock is set relative to one
 * fixed last spin, so elapsed times can be read straight from the code.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsRig.h"
#include "game/ui/FortuneWheelManager.h"
#include "game/ui/Store.h"
#include "game/ui/TimeMaster.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using test::EngineFixture;

// The wall clock of the last spin in these tests, and the moments measured from it.
const eng::LocalDateTime kSpunAt{2024, 3, 1, 9, 30, 0, 0};

// A seed whose first draw of a sector index gives `sector`: how a test picks where the wheel stops.
uint64_t seedForSector(int sector) {
  // Ends only for a sector the draw can give, so callers keep to 0 to 7.
  for (uint64_t seed = 1;; ++seed) {
    eng::Random r(seed);
    if (r.range(0, 8) == sector) return seed;
  }
}

// The wheel panel with what it shows and the store it awards knives through; the panel starts
// closed, as in the game.
struct FortuneWheelTest : EngineFixture {
  game::FortuneWheelManager* wheel = nullptr;
  game::Store* store = nullptr;
  eng::Object* panel = nullptr;
  eng::Object* disc = nullptr;
  eng::Button* spin = nullptr;
  eng::Label* countdown = nullptr;
  eng::Label* prizeText = nullptr;
  eng::Object* prize = nullptr;
  eng::Image* prizePicture = nullptr;
  eng::Object* adToSpin = nullptr;
  eng::Object* spinNow = nullptr;
  eng::SpriteRenderer* playerKnife = nullptr;
  // Filled when the fixture is constructed, before SetUp replaces the rule. The rule is static and
  // outlives a test, so TearDown puts this one back.
  game::savedDate::OffsetRule deviceRule = game::TimeMaster::utcOffset;

  void SetUp() override {
    // A zone west of UTC, so the saved dates carry a negative offset all through.
    game::TimeMaster::utcOffset = [](game::TimeSpan) { return game::TimeSpan(-5h); };
    wallClockAt(0h);

    world().beginBuild();
    world().create("TimeMaster").add<game::TimeMaster>();

    eng::Object& storeObj = world().create("store");
    store = &storeObj.add<game::Store>();
    // Each sprite's name carries its index, so a check for "knife_48" proves which entry was
    // shown.
    for (int i = 0; i < game::Store::kKnives; ++i) store->knife.push_back("knife_" + std::to_string(i));
    eng::Object& player = world().create("player");
    playerKnife = &player.add<eng::SpriteRenderer>();
    store->selectedKnife = player;
    // Awards have to reach the player's sprite although the store object is inactive, and this
    // setup keeps that case under test.
    storeObj.setActive(false);  // the store panel is closed

    panel = &world().create("wheel");
    wheel = &panel->add<game::FortuneWheelManager>();
    disc = &world().create("Circle", panel);
    spin = &world().create("TurnButton", panel).add<eng::Button>();
    spin->onClick.bind(*wheel, "TurnWheel");
    countdown = &world().create("runningTime", panel).add<eng::Label>();
    // A known starting text, so a test can tell a countdown the wheel has left alone from one it
    // has written.
    countdown->text = "24:00:00";
    prize = &world().create("winObj", panel);
    prizeText = &world().create("winText", prize).add<eng::Label>();
    prizePicture = &world().create("winObjImg", prize).add<eng::Image>();
    adToSpin = &world().create("adToSpin", panel);
    spinNow = &world().create("spinNow", panel);
    wheel->TurnButton = *spin;
    wheel->Circle = *disc;
    wheel->winObj = *prize;
    wheel->winText = *prizeText;
    wheel->winObjImg = prizePicture->object();
    wheel->runningTime = *countdown;
    wheel->adToSpin = *adToSpin;
    wheel->spinNow = *spinNow;
    wheel->storeScript = *store;
    // Closed before the build ends, so the wheel first opens when a test calls open, after its
    // settings and clock are in place.
    panel->setActive(false);
    world().endBuild();
  }
  void TearDown() override {
    game::TimeMaster::utcOffset = deviceRule;
    EngineFixture::TearDown();
  }

  // The local wall clock reads kSpunAt + `later` in the next frame, and runs on from there.
  void wallClockAt(game::TimeSpan later) {
    const int64_t ms =
        eng::toEpochMillis(kSpunAt) + std::chrono::duration_cast<std::chrono::milliseconds>(later).count();
    // The platform's clock runs on from this start by the engine's unscaled time, so the time at
    // the next frame is taken off in advance. At 2 s, 2016 ms are subtracted, and one frame later
    // the clock reads the wanted moment.
    engine.platform.setWallClockStart(ms - int64_t((engine.time.unscaledTime + 1.0 / 60.0) * 1000.0));
  }
  // Opens the panel as a press in a frame would: at that frame's wall-clock time.
  void open() {
    // This frame brings the clock to the moment set by wallClockAt, so the panel wakes at that
    // time. The frame after the activation lets the wheel update once before the checks.
    frame();
    panel->setActive(true);
    frame();
  }
  void close() {
    panel->setActive(false);
    frame();
  }
  eng::SettingsStore& prefs() { return engine.settings; }
  // A spin through the button onto a sector (0 for 45 degrees ... 7 for 360), run until it ends.
  void spinOnto(int sector) {
    frame();  // a press comes in a frame of its own, after whatever the last one showed
    engine.random.reseed(seedForSector(sector));
    spin->click();
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run afterwards.
    ASSERT_TRUE(wheel->spinning());
    // Allows five seconds for a four-second spin, then gives up and lets the next line fail.
    for (int i = 0; i < 300 && wheel->spinning(); ++i) frame();
    ASSERT_FALSE(wheel->spinning());
  }
  // A store as a spin at kSpunAt + `later` left it.
  void lastSpunAt(game::TimeSpan later, int turnsLeft) {
    const game::TimeSpan local = game::savedDate::localTicks(kSpunAt) + later;
    // Encoded with the same offset rule the wheel uses to read it, and stored as decimal text. A
    // date written under another rule would shift the elapsed time.
    prefs().setString("lastSavedDate1", std::to_string(game::savedDate::encode(local, game::TimeMaster::utcOffset)));
    // Marks the first opening as past. Without it the wheel would hand out its opening turn and
    // hide the count written below.
    prefs().setInt("WheelStart", 1);
    prefs().setInt("onceSpinned", 1);
    prefs().setInt("turn", turnsLeft);
  }
};

TEST_F(FortuneWheelTest, FirstOpeningGivesOneTurnReadyToSpin) {
  open();
  EXPECT_EQ(prefs().getInt("WheelStart"), 1);
  EXPECT_EQ(prefs().getInt("turn"), 1);
  EXPECT_EQ(wheel->turns(), 1);
  EXPECT_TRUE(spin->interactable);
  EXPECT_TRUE(spinNow->activeSelf());
  EXPECT_FALSE(adToSpin->activeSelf());
  EXPECT_FALSE(prize->activeSelf());
  // Nothing has been spun: the countdown is left as the scene set it.
  EXPECT_EQ(countdown->text, "24:00:00");
}

// Each row starts from an emptied store, so the opening grants the single turn that the spin
// spends. In the "turn" rows the count therefore goes from 1 to 0 and the prize brings it back to
// 1. The coin rows add to the 100 set here: 100 + 250 = 350.
TEST_F(FortuneWheelTest, EachSectorAwardsWhatTheTableSays) {
  struct Row {
    int sector;
    const char* key;  // what the award adds to; "turn" is set, not added
    int before, after;
    const char* text;
  } rows[] = {
      {0, "knifeUnlock32", 0, 1, "CONGRATULATIONS! You  unlocked a knife!"},
      {1, "coins", 100, 350, "CONGRATULATIONS! You  got 250 coins!"},
      {2, "turn", 0, 1, "CONGRATULATIONS! You  got another turn!"},
      {3, "coins", 100, 200, "CONGRATULATIONS! You  got 100 coins!"},
      {4, "knifeUnlock32", 0, 1, "CONGRATULATIONS! You  unlocked a knife!"},
      {5, "diamonds", 5, 8, "CONGRATULATIONS! You  got 3 diamonds!"},
      {6, "coins", 100, 600, "CONGRATULATIONS! You  got 500 coins!"},
      // 360: the spin ends at -0, whose whole part is 0.
      {7, "turn", 0, 1, "CONGRATULATIONS! You  got another turn!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("sector " + std::to_string(45 * (row.sector + 1)));
    prefs().deleteAll();
    prefs().setInt("coins", 100);
    prefs().setInt("diamonds", 5);
    // Opening an open panel would change nothing, so it is closed first to make the wheel read the
    // new settings.
    close();
    open();
    spinOnto(row.sector);
    EXPECT_EQ(prefs().getInt(row.key), row.after) << row.key << " was " << row.before;
    EXPECT_EQ(prizeText->text, row.text);
    EXPECT_TRUE(prize->activeInHierarchy());
  }
}

TEST_F(FortuneWheelTest, TheDiscEasesOutOverFourSecondsOntoTheSector) {
  open();
  // The total is eight whole turns and the sector: 8 x 360 + 135 = 3015, negative for the
  // direction of the turn.
  engine.random.reseed(seedForSector(2));  // 135 degrees: -3015 in all
  spin->click();
  // Each second, the disc has gone the eased share of the way, 6p^5 - 15p^4 + 10p^3 of p = t / 4:
  // slow to start, fast, slow into the stop.
  for (int second = 1; second <= 3; ++second) {
    frames(60);
    const double p = second / 4.0;
    // At two seconds p is 0.5, so the share is 0.125 x (10 - 6) = 0.5 and the disc has turned
    // -1507.5 degrees.
    const double turned = -3015.0 * p * p * p * (10 + p * (6 * p - 15));
    // The disc shows it within one turn.
    EXPECT_NEAR(std::remainder(disc->transform.localAngleZ() - turned, 360.0), 0.0, 0.05) << second << " s";
  }
  // Brings the count to 239 frames, one short of four seconds. The two frames further down pass
  // the end with one to spare.
  frames(59);
  EXPECT_TRUE(wheel->spinning()) << "ended before four seconds";
  // The turn is spent when the spin starts; the prize sets the count only at the stop.
  EXPECT_EQ(prefs().getInt("turn"), 0);
  frames(2);
  ASSERT_FALSE(wheel->spinning());
  EXPECT_NEAR(std::remainder(disc->transform.localAngleZ() + 135.0, 360.0), 0.0, 1e-3);
  EXPECT_EQ(prefs().getInt("turn"), 1) << "135 gives another turn";
}

TEST_F(FortuneWheelTest, TheNextSpinStartsWhereTheLastStopped) {
  prefs().setInt("WheelStart", 1);
  prefs().setInt("turn", 2);
  open();
  spinOnto(2);  // 135 degrees, and another turn
  const float stopped = disc->transform.localAngleZ();
  frame();
  engine.random.reseed(seedForSector(5));
  spin->click();
  frame();
  // In its first frame the eased motion covers about 10 x (1/240)^3 of some three thousand
  // degrees, roughly 0.002, so a larger change means the spin did not start from where the disc
  // stood.
  EXPECT_NEAR(disc->transform.localAngleZ(), stopped, 0.01f) << "the disc jumped at the start of a spin";
}

TEST_F(FortuneWheelTest, AnotherTurnSetsTheTurnsToOneNotOneMore) {
  prefs().setInt("WheelStart", 1);
  // Two turns tell setting from adding: the spin leaves 1, setting keeps it at 1, and adding would
  // make it 2.
  prefs().setInt("turn", 2);
  open();
  spinOnto(7);
  EXPECT_EQ(wheel->turns(), 1);
  EXPECT_EQ(prefs().getInt("turn"), 1);
}

// The turn is granted from exactly 24 hours on, and only when none is left. A clock that reads
// earlier than the last spin counts as no time passed.
TEST_F(FortuneWheelTest, AFreeTurnComesAtTheOpeningTwentyFourHoursAfterTheLastSpin) {
  struct Row {
    const char* name;
    game::TimeSpan openedAfter;
    int turnsLeft;
    int expected;
  } rows[] = {
      {"23 h 59 min, none left", 23h + 59min, 0, 0},
      {"24 h, none left", 24h, 0, 1},
      {"25 h, none left", 25h, 0, 1},
      {"24 h with a turn left: no second one", 24h, 1, 1},
      {"clock set back an hour", -1h, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs().deleteAll();
    close();
    lastSpunAt(0h, row.turnsLeft);
    // Comes after close, which runs a frame of its own. The clock is exact only for the next
    // frame, and that must be the one open starts with.
    wallClockAt(row.openedAfter);
    open();
    EXPECT_EQ(wheel->turns(), row.expected);
    EXPECT_EQ(prefs().getInt("turn"), row.expected);
    EXPECT_EQ(spin->interactable, row.expected >= 1);
  }
}

TEST_F(FortuneWheelTest, KeepingThePanelOpenPastTheDayGrantsNothingUntilItOpensAgain) {
  lastSpunAt(0h, 0);
  wallClockAt(23h);
  open();
  // The clock passes the 24-hour mark while the panel stays open, and the count must not move,
  // because the daily turn is decided at opening.
  wallClockAt(24h + 1min);
  frames(5);
  EXPECT_EQ(wheel->turns(), 0);
  close();
  open();
  EXPECT_EQ(wheel->turns(), 1);
}

TEST_F(FortuneWheelTest, TheCountdownShowsTheTimeToTheNextFreeTurn) {
  struct Row {
    const char* name;
    game::TimeSpan after;
    const char* expected;
  } rows[] = {
      {"just after the spin", 1s, "23:59:59"},
      {"an hour and a half after", 1h + 30min, "22:30:00"},
      {"a minute before the day is out", 23h + 59min, "00:01:00"},
      // Overdue: the minus sign and the first seven characters of 01:00:00.
      {"25 hours after", 25h, "-01:00:0"},
  };
  // The panel opens once and the rows only move the clock, so the text has to be worked out anew
  // in the frame: 24 h less 1 h 30 min gives 22:30:00.
  lastSpunAt(0h, 0);
  open();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wallClockAt(row.after);
    frame();
    EXPECT_EQ(countdown->text, row.expected);
  }
}

TEST_F(FortuneWheelTest, ClockSetBackBeforeTheLastSpinFreezesTheCountdown) {
  lastSpunAt(0h, 0);
  open();
  wallClockAt(2h);
  frame();
  EXPECT_EQ(countdown->text, "22:00:00");
  // Three hours before the spin, the time left would come to 27 hours. The label keeps its last
  // text instead of showing that.
  wallClockAt(-3h);
  frames(60);
  EXPECT_EQ(countdown->text, "22:00:00");
  close();
  open();
  EXPECT_EQ(wheel->turns(), 0);
}

TEST_F(FortuneWheelTest, AKnifeAwardUnlocksTheLowestLockedKnifeFrom32To48AndEquipsIt) {
  // Owning 32 to 47 leaves 48, the last of the range, so this also proves that the search includes
  // its upper end.
  for (int n = 32; n <= 47; ++n) prefs().setInt("knifeUnlock" + std::to_string(n), 1);
  open();
  spinOnto(4);  // 225: a knife
  EXPECT_EQ(prefs().getInt("knifeUnlock48"), 1);
  EXPECT_EQ(prefs().getInt("selectedKnife"), 48);
  EXPECT_EQ(playerKnife->sprite, "knife_48");
  EXPECT_EQ(prizePicture->sprite, "knife_48");
  // Full alpha shows the picture; coin prizes leave it at 0.
  EXPECT_EQ(prizePicture->color.a, 1.f);
  EXPECT_EQ(prizeText->text, "CONGRATULATIONS! You  unlocked a knife!");
  // The knife stays on show, past the two seconds of the other prizes.
  runUntil(engine.time.unscaledTime + 3);
  EXPECT_TRUE(prize->activeInHierarchy());
  close();
  open();
  EXPECT_FALSE(prize->activeInHierarchy());
}

TEST_F(FortuneWheelTest, AKnifeAwardWithEveryAwardKnifeOwnedSpendsTheTurnForNothing) {
  for (int n = 32; n <= 48; ++n) prefs().setInt("knifeUnlock" + std::to_string(n), 1);
  prefs().setInt("selectedKnife", 3);
  open();
  spinOnto(0);  // 45: a knife
  // The search must stop at 48 and not unlock the next number along.
  EXPECT_EQ(prefs().getInt("knifeUnlock49"), 0);
  EXPECT_EQ(prefs().getInt("selectedKnife"), 3);
  // The spin took the opening turn and nothing gives it back, although no prize came of it.
  EXPECT_EQ(prefs().getInt("turn"), 0);
  EXPECT_FALSE(prize->activeInHierarchy());
}

TEST_F(FortuneWheelTest, CoinPrizesShowTwoSecondsWithNoPicture) {
  open();
  spinOnto(6);  // 315: 500 coins
  EXPECT_TRUE(prize->activeInHierarchy());
  EXPECT_EQ(prizePicture->color.a, 0.f);
  const double shown = engine.time.time;
  // Stops two frames before the two seconds are up; the three frames that follow end one frame
  // after.
  runUntil(engine.time.unscaledTime + 2 - 2.0 / 60.0);
  EXPECT_TRUE(prize->activeInHierarchy()) << "gone after " << engine.time.time - shown << " s";
  frames(3);
  EXPECT_FALSE(prize->activeInHierarchy());
}

// With two turns the spin leaves one and the button comes back while the prize is still showing.
// With one turn it leaves none and the button stays off.
TEST_F(FortuneWheelTest, TheSpinButtonWorksAgainDuringThePrizeWheneverTurnsRemain) {
  struct Row {
    const char* name;
    int turns;
    bool expected;
  } rows[] = {{"a turn to spare", 2, true}, {"the last turn spent", 1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs().setInt("WheelStart", 1);
    prefs().setInt("turn", row.turns);
    close();
    open();
    spinOnto(1);  // 250 coins: a two-second prize
    frame();
    ASSERT_TRUE(prize->activeInHierarchy());
    EXPECT_EQ(spin->interactable, row.expected);
  }
}

TEST_F(FortuneWheelTest, PressingSpinWhileTheDiscTurnsNeitherSpendsATurnNorLosesTheAward) {
  prefs().setInt("WheelStart", 1);
  prefs().setInt("turn", 2);
  open();
  engine.random.reseed(seedForSector(1));  // 250 coins
  spin->click();
  frames(60);
  EXPECT_FALSE(spin->interactable);
  // Goes round the button, which is already off, so the wheel itself has to ignore a press during
  // a spin.
  wheel->TurnWheel();  // as a second press would, whatever the button says
  EXPECT_EQ(wheel->turns(), 1);
  for (int i = 0; i < 300 && wheel->spinning(); ++i) frame();
  // The store began without coins, so 250 means the prize was paid exactly once.
  EXPECT_EQ(prefs().getInt("coins"), 250);
  EXPECT_EQ(wheel->turns(), 1);
}

TEST_F(FortuneWheelTest, SpinningWithNoTurnOnlyPlaysAndMarksThePress) {
  lastSpunAt(1h, 0);
  wallClockAt(2h);
  open();
  const std::string before = prefs().getString("lastSavedDate1");
  // Cleared by hand, because lastSpunAt sets it and the mark left by the press could not be seen
  // otherwise.
  prefs().setInt("onceSpinned", 0);
  wheel->TurnWheel();
  EXPECT_FALSE(wheel->spinning());
  EXPECT_EQ(prefs().getInt("onceSpinned"), 1);
  EXPECT_EQ(prefs().getString("lastSavedDate1"), before) << "the cooldown restarted without a spin";
}

TEST_F(FortuneWheelTest, ASpinRestartsTheCooldownAtThatMoment) {
  lastSpunAt(0h, 1);
  wallClockAt(5h);
  open();
  spinOnto(3);
  // This is 28 h 59 min after the old spin but under 24 h after the new one, so no turn may come
  // unless the old date was kept. The minute also covers the seconds the spin takes and the frames
  // run by close and open.
  wallClockAt(5h + 24h - 1min);
  close();
  open();
  EXPECT_EQ(wheel->turns(), 0);
  wallClockAt(5h + 24h + 1min);
  close();
  open();
  EXPECT_EQ(wheel->turns(), 1);
}

TEST_F(FortuneWheelTest, AWatchedVideoGivesATurnWhenNoneIsLeft) {
  lastSpunAt(0h, 0);
  wallClockAt(1h);
  test::AdsRig rig("primaryNetwork.videoSeconds = 2");
  game::AdsManager& ads = rig.ads;
  open();
  EXPECT_FALSE(adToSpin->activeSelf()) << "no video to offer";
  // Until this request has loaded a video the offer stays hidden, even though no turn is left.
  ads.startRoutine(ads.RequestRewardBasedVideo(0));
  ASSERT_TRUE(test::runFor(*this, [&] { return adToSpin->activeSelf(); }, 2)) << "the loaded video is not offered";
  EXPECT_FALSE(spinNow->activeSelf());

  wheel->watchAdToGetSpin();
  EXPECT_FALSE(adToSpin->activeSelf());
  EXPECT_EQ(ads.rewardType, 1);
  test::watchAd(*this);
  // The wheel clears the flag when it takes the reward, so one video cannot pay again on a later
  // frame.
  EXPECT_FALSE(ads.watchedSpinVideo);
  EXPECT_EQ(wheel->turns(), 1);
  EXPECT_EQ(prefs().getInt("turn"), 1);
  EXPECT_TRUE(spin->interactable);
  EXPECT_TRUE(spinNow->activeSelf());
  EXPECT_FALSE(adToSpin->activeSelf());
}

TEST_F(FortuneWheelTest, AVideoFinishedWhileThePanelIsClosedCountsAtTheNextOpening) {
  lastSpunAt(0h, 0);
  wallClockAt(1h);
  game::AdsManager& ads = game::AdsManager::Instance();
  // Set by hand in place of a watched video. With the panel closed the wheel does not run, so the
  // flag has to last until the opening uses it.
  ads.watchedSpinVideo = true;
  frames(3);
  EXPECT_TRUE(ads.watchedSpinVideo);
  open();
  EXPECT_FALSE(ads.watchedSpinVideo);
  EXPECT_EQ(wheel->turns(), 1);
}

TEST_F(FortuneWheelTest, ANegativeStoredTurnCountReadsAsNone) {
  // Added to the stored number as it stands, the video's turn would make -2. Reading -3 as none
  // gives 0 + 1 = 1, and that corrected count is written back.
  lastSpunAt(0h, -3);
  wallClockAt(1h);
  game::AdsManager::Instance().watchedSpinVideo = true;
  open();
  EXPECT_EQ(wheel->turns(), 1);
  EXPECT_EQ(prefs().getInt("turn"), 1);
}

}  // namespace
