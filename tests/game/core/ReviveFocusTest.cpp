// The window losing focus while the revive is on offer or counting down, as the desktop front end
// delivers it (platform/sdl/WindowLoop.cpp): a window that merely loses focus stays on screen and
// keeps its frames; a minimised one runs none (the engine is paused and the store committed) and
// comes back with one frame whose unscaled length is the whole time away. A press that was down
// when focus went never gets its release.
//
// What a player expects: the countdown never hangs and never starts over, play comes back once,
// the game does not leap ahead by the time away, and nothing is paid or granted twice.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/ads/AdsRig.h"
#include "game/core/LevelStart.h"
#include "game/play/PlayerCollision.h"
#include "support/GameFixture.h"

namespace {

using Pointer = eng::PointerEvent::Type;

constexpr const char* kRevive = "Canvas/revivePanel";
constexpr const char* kGems = "Canvas/revivePanel/RvG/useGemsToRevive";
constexpr const char* kVideo = "Canvas/revivePanel/RvV/watchVideoForRevive";
constexpr const char* kFailed = "Canvas/levelFailedPanel";
constexpr const char* kCountdown = "Canvas/threeTwoOne";

struct ReviveFocus : test::GameFixture {
  game::AdsManager& ads() { return game::AdsManager::Instance(); }
  double now() const { return engine.time.unscaledTime; }
  double timeScale() const { return engine.time.timeScale(); }
  int gems() { return prefs().getInt("diamonds"); }
  // The networks serve no video while this stands.
  std::optional<game::AdsConfigOverride> noVideo_;

  void startLevel(int gemCount, bool video) {
    test::startPlaying(*this, 1, gemCount, video, noVideo_);
    if (HasFatalFailure()) return;
    gm().LevelFailed();
    const double until = now() + 3.5;
    while (!active(kRevive) && now() < until) frame();
    ASSERT_TRUE(active(kRevive)) << "no revive offer";
  }

  void pointer(Pointer type, const std::string& path) {
    const auto centre = engine.ui.screenCentre(obj(path));
    ASSERT_TRUE(centre) << path;
    eng::FrameInput in;
    in.pointer.push_back({type, *centre});
    engine.tick(in);
  }
  void tap(const std::string& path) {
    ASSERT_TRUE(active(path)) << path << " is not showing";
    pointer(Pointer::Down, path);
    pointer(Pointer::Up, path);
  }
  // Minimised for `seconds`: no frames, then the one long frame back.
  void minimise(double seconds) {
    engine.pause();
    engine.resume();
    frame(seconds + 1.0 / 60.0);
  }
  // The frames after the one back, until `seconds` more have passed.
  void playOn(double seconds) { runUntil(now() + seconds); }
};

// Wherever in the countdown the window goes away, and for however long, play comes back once,
// with full health, one gem paid, and no leap of game time.
TEST_F(ReviveFocus, TheCountdownEndsOnceWhateverTheWindowDoes) {
  struct Row {
    const char* name;
    double after;    // seconds into the one-second countdown
    bool minimised;  // else focus is lost and the window stays in view
    double away;     // seconds
  };
  const Row rows[] = {
      {"focus lost early, the window still in view", 0.2, false, 5},
      {"minimised at once, for a minute", 0.0, true, 60},
      {"minimised near the end, for a moment", 0.9, true, 0.2},
      {"minimised overnight", 0.5, true, 8 * 3600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::GameManager::resetClassState();
    startLevel(5, false);
    tap(kGems);
    const double revived = now();
    ASSERT_TRUE(active(kCountdown));
    runUntil(revived + row.after);
    const double scaledBefore = engine.time.time;
    if (row.minimised) {
      minimise(row.away);
    } else {
      // Frames go on: the countdown runs out after its one second of real time.
      runUntil(revived + 0.95);
      EXPECT_TRUE(active(kCountdown)) << "the countdown ended early";
      EXPECT_DOUBLE_EQ(timeScale(), 0);
      runUntil(revived + row.away);
    }
    frame();
    EXPECT_FALSE(active(kCountdown)) << "the countdown hangs after the window came back";
    EXPECT_DOUBLE_EQ(timeScale(), 1);
    EXPECT_TRUE(active("player"));
    EXPECT_FALSE(active(kFailed)) << "the lapse of the offer caught up with a revive already taken";
    EXPECT_FLOAT_EQ(gm().pc->playerHealth, 100);
    EXPECT_EQ(gems(), 4) << "one revive, one gem";
    if (row.minimised) {
      EXPECT_LE(engine.time.time - scaledBefore, 1.0 / 3.0 + 1.0 / 60.0 + 1e-9)
          << "the game leapt ahead by the time away";
    }
    playOn(2);
    EXPECT_EQ(gems(), 4);
    EXPECT_FALSE(active(kCountdown)) << "the countdown started over";
    EXPECT_FALSE(gm().gameFailed);
  }
}

// Minimised while the offer stands: on return it has lapsed, as it would have in view, and costs
// nothing; a video watched before going away still revives when it reports, once.
TEST_F(ReviveFocus, AnOfferLeftWhileMinimisedLapsesAndALateVideoRevivesOnce) {
  startLevel(5, true);
  tap(kVideo);
  minimise(120);
  frame();
  EXPECT_TRUE(active(kFailed)) << "the offer outlived its 4.5 seconds";
  EXPECT_EQ(gems(), 5);
  EXPECT_FALSE(active("player"));

  test::watchAd(*this);
  EXPECT_TRUE(active("player"));
  EXPECT_FALSE(active(kFailed));
  playOn(1.1);
  EXPECT_DOUBLE_EQ(timeScale(), 1);
  // The network reports the same video again after the window comes back once more.
  minimise(3);
  ads().GiveRewards();
  frame();
  playOn(1.1);
  EXPECT_FALSE(active(kCountdown)) << "a second report counted down again";
  EXPECT_EQ(gems(), 5);
  EXPECT_DOUBLE_EQ(timeScale(), 1);
}

// Focus went while a finger was on the gem button, so its release never came; the window stayed
// in view and the player, back in it, presses again. One revive, one gem.
TEST_F(ReviveFocus, APressCutOffByTheFocusAndPressedAgainPaysOnce) {
  startLevel(5, false);
  pointer(Pointer::Down, kGems);
  playOn(0.5);
  tap(kGems);
  EXPECT_TRUE(active("player"));
  EXPECT_EQ(gems(), 4);
  playOn(1.5);
  EXPECT_EQ(gems(), 4) << "two gems for one revive";
  EXPECT_DOUBLE_EQ(timeScale(), 1);
}

}  // namespace
