// The device's clock jumping while the wheel counts down to the next free turn: set by hand,
// corrected by the network, reset to 1970 by a flat clock battery, a change of the clocks. The
// wheel must never crash, never grant a turn twice (a free turn comes at an opening, once per
// 24 hours after a spin), and its countdown must always read as a countdown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/FortuneWheelManager.h"
#include "game/ui/TimeMaster.h"
#include "support/GameFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int64_t kHour = 3'600'000;  // ms
const eng::LocalDateTime kSpinMoment{2024, 3, 1, 9, 30, 0};

// The countdown's label as the wheel writes it: hh:mm:ss left, or a minus and the first seven
// characters of the overdue time ([d.]hh:mm:ss) once the free turn is due.
void expectCountdown(const std::string& text) {
  ASSERT_FALSE(text.empty());
  if (text[0] == '-') {
    EXPECT_EQ(text.size(), 8u) << text;
    EXPECT_EQ(text.find_first_not_of("0123456789.:", 1), std::string::npos) << text;
    return;
  }
  ASSERT_EQ(text.size(), 8u) << text;
  ASSERT_TRUE(text[2] == ':' && text[5] == ':') << text;
  const int h = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(3, 2)), s = std::stoi(text.substr(6, 2));
  EXPECT_LE(h * 3600 + m * 60 + s, 24 * 3600) << "a countdown longer than the wait: " << text;
  EXPECT_TRUE(m < 60 && s < 60) << text;
}

struct WheelClockJump : test::GameFixture {
  game::savedDate::OffsetRule deviceZone = game::TimeMaster::utcOffset;
  eng::Object* panel = nullptr;
  game::FortuneWheelManager* wheel = nullptr;
  int grants = 0;

  void SetUp() override {
    // One zone for the whole test: a jump of the clock is the only thing that moves.
    game::TimeMaster::utcOffset = [](game::TimeSpan) { return game::TimeSpan(1h); };
    startGame();
    panel = &obj("Canvas/wheel");
    wheel = panel->get<game::FortuneWheelManager>();
    ASSERT_NE(wheel, nullptr);
    open();
    spin();
  }
  void TearDown() override {
    game::TimeMaster::utcOffset = deviceZone;
    GameFixture::TearDown();
  }
  // A spin at the spin's moment, which starts the 24 hours, and the panel looked at once more.
  void spin() {
    prefs().setInt("turn", 1);
    setClock(0);
    reopen();
    ASSERT_EQ(wheel->turns(), 1);
    wheel->TurnButton->click();
    for (int i = 0; i < 600 && wheel->spinning(); ++i) frame();
    ASSERT_FALSE(wheel->spinning());
    // A spin onto "another turn" would leave one; the clock is what this is about.
    prefs().setInt("turn", 0);
    reopen();
    ASSERT_EQ(wheel->turns(), 0);
    grants = 0;
  }

  // The clock reads the spin's moment plus `ms` from the next frame on.
  void setClock(int64_t ms) {
    const int64_t target = eng::toEpochMillis(kSpinMoment) + ms;
    engine.platform.setWallClockStart(target - int64_t((engine.time.unscaledTime + 1.0 / 60.0) * 1000.0));
  }
  void open() {
    panel->setActive(true);
    frame();
  }
  // Closing and opening the panel, as a player checks the wheel again; counts the turns it granted.
  void reopen() {
    const int before = wheel->turns();
    panel->setActive(false);
    frame();
    open();
    if (wheel->turns() > before) grants += wheel->turns() - before;
  }
  // A few seconds with the panel open, the countdown checked on every frame.
  void watch(int frameCount = 120) {
    for (int i = 0; i < frameCount; ++i) {
      frame();
      if (prefs().getInt("onceSpinned") == 1) expectCountdown(wheel->runningTime->text);
      ASSERT_LE(wheel->turns(), 1);
      ASSERT_LE(prefs().getInt("turn"), 1);
    }
  }
};

// Each row moves the clock (hours from the spin) and looks again: `reopenAfter` says whether the
// panel is closed and opened after the jump. The turns granted over the whole row are counted.
TEST_F(WheelClockJump, JumpsGrantTheFreeTurnOnceAndOnlyWhenItIsDue) {
  struct Jump {
    double hours;
    bool reopenAfter;
  };
  struct Row {
    const char* name;
    std::vector<Jump> jumps;
    int expectedGrants;
  };
  const Row rows[] = {
      {"back an hour (a change of the clocks)", {{-1, true}, {0.5, true}}, 0},
      {"back to 1970 (a flat clock battery), then right again", {{-473'000, true}, {2, true}}, 0},
      {"forward 23 hours: not yet", {{23, true}}, 0},
      {"forward past 24 hours while the panel stays open: at the next opening", {{25, false}, {25.1, true}}, 1},
      {"due, then looked at again and again", {{30, true}, {30.1, true}, {31, true}}, 1},
      {"flapping across the 24 hours", {{25, true}, {-5, true}, {26, true}, {-48, true}, {27, true}}, 1},
      {"back before the spin after the turn came", {{25, true}, {-1000, true}}, 1},
      {"forward a century", {{24 * 365.25 * 100, true}, {0, true}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    spin();
    for (const Jump& j : row.jumps) {
      setClock(int64_t(j.hours * double(kHour)));
      watch();
      if (j.reopenAfter) reopen();
      watch(10);
    }
    EXPECT_EQ(grants, row.expectedGrants);
    EXPECT_LE(prefs().getInt("turn"), 1);
  }
}

// While the clock stands before the spin the countdown holds still rather than counting up past
// 24 hours; once the clock is right again it counts down from where the time really is.
TEST_F(WheelClockJump, TheCountdownHoldsWhileTheClockIsBehindAndResumesWhenRight) {
  setClock(2 * kHour);
  watch(1);
  EXPECT_EQ(wheel->runningTime->text, "22:00:00");
  setClock(-3 * kHour);
  watch(120);
  EXPECT_EQ(wheel->runningTime->text, "22:00:00") << "the countdown moved on a clock set back";
  setClock(12 * kHour);
  watch(1);
  EXPECT_EQ(wheel->runningTime->text, "12:00:00");
}

}  // namespace
