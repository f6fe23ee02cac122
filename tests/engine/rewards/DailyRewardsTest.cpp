/*
 * Checks the daily reward cycle and its panel against a wall clock that the tests set by hand. The
 * fixture builds a three-day cycle and subscribes a handler that records each paid day, so a claim
 * is judged both by its return value and by what the handler heard. The panel test uses the same
 * rewards object and looks at the button, the day markers and the status text before a claim,
 * after it and on the following day.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/rewards/DailyRewardsPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

struct DailyRewardsTest : test::EngineFixture {
  eng::DailyRewards* rewards = nullptr;
  std::vector<int> paid;
  int token = 0;

  DailyRewardsTest() {
    rewards = &world().create("daily").add<eng::DailyRewards>();
    rewards->rewards = {{"jugs", 1}, {"jugs", 2}, {"jugs", 5}};
    token = eng::DailyRewards::subscribe([this](int day) { paid.push_back(day); });
    at(2026, 12, 25, 10);
  }
  // The handler captures this and is registered through a static call, so it must be removed
  // before the fixture's list goes away.
  ~DailyRewardsTest() override { eng::DailyRewards::unsubscribe(token); }

  // Puts the wall clock at a local moment from now on.
  void at(int year, int month, int day, int hour) {
    eng::LocalDateTime t{year, month, day, hour, 0, 0, 0, 0};
    // The time the engine has already run is subtracted from the start, so the clock reads the
    // wanted moment now: after 2 s of running, the start is set 2000 ms earlier.
    engine.platform.setWallClockStart(eng::toEpochMillis(t) - int64_t(engine.time.unscaledTime * 1000));
  }
};

TEST_F(DailyRewardsTest, OneClaimADayWalksTheCycleAndAMissedDayStartsItAgain) {
  struct Step {
    const char* name;
    int month, day, hour;
    std::optional<int> pays;
  };
  // The rows run on one rewards object and build on each other, so their order matters. The
  // refused claim on the 30th must leave the last paid day at the 31st, or the final row would
  // pay.
  const Step steps[] = {
      {"the first claim pays the first day", 12, 25, 10, 0},
      {"the same day pays nothing more", 12, 25, 23, std::nullopt},
      {"the next day pays the second", 12, 26, 0, 1},
      {"and the day after the third", 12, 27, 8, 2},
      {"after the last day the cycle wraps", 12, 28, 8, 0},
      {"across the month", 12, 29, 8, 1},
      {"a day missed starts again", 12, 31, 8, 0},
      {"a clock set back pays nothing", 12, 30, 8, std::nullopt},
      {"nor on the day already paid", 12, 31, 20, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    at(2026, s.month, s.day, s.hour);
    paid.clear();
    // Asked before claiming, since a successful claim uses up the day.
    EXPECT_EQ(rewards->claimableDay(), s.pays);
    EXPECT_EQ(rewards->claim(), s.pays.has_value());
    EXPECT_EQ(paid, s.pays ? std::vector<int>{*s.pays} : std::vector<int>{});
  }
}

TEST_F(DailyRewardsTest, ARewardIsItsUnitAndAmountAndADayOutsideTheCyclePaysNothing) {
  EXPECT_EQ(rewards->reward(2).unit, "jugs");
  EXPECT_EQ(rewards->reward(2).amount, 5);
  // Valid days are 0 to 2 here, so 3 is the first one past the end.
  EXPECT_EQ(rewards->reward(3).amount, 0);
  EXPECT_EQ(rewards->reward(-1).amount, 0);
}

TEST_F(DailyRewardsTest, AnUnsubscribedHandlerHearsNoMoreClaims) {
  int other = 0;
  const int t = eng::DailyRewards::subscribe([&other](int) { ++other; });
  eng::DailyRewards::unsubscribe(t);
  rewards->claim();
  EXPECT_EQ(other, 0);
  // The fixture's own handler still hears the claim, which shows that only the given token was
  // removed.
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(DailyRewardsTest, ThePanelMarksPaidDaysTodayAndTheWaitUntilMidnight) {
  world().beginBuild();
  eng::Object& p = world().create("panel");
  auto& panel = p.add<eng::DailyRewardsPanel>();
  panel.rewards = *rewards;
  std::vector<eng::Object*> claimed, today;
  for (int d = 0; d < 3; ++d) {
    eng::Object& cell = world().create("Day" + std::to_string(d), &p);
    claimed.push_back(&world().create("Claimed", &cell));
    today.push_back(&world().create("Today", &cell));
    panel.days.push_back(cell);
  }
  eng::Object& b = world().create("claim", &p);
  panel.claimButton = b.add<eng::Button>();
  panel.statusText = b.add<eng::Label>();
  world().endBuild();
  // The panel has to run once before its button, text and markers can be read.
  frame();
  EXPECT_TRUE(panel.claimButton->interactable);
  EXPECT_EQ(panel.statusText->text, panel.readyText);
  EXPECT_TRUE(today[0]->activeSelf());
  EXPECT_FALSE(claimed[0]->activeSelf());

  panel.ClaimToday();
  panel.ClaimToday();  // a double tap
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_FALSE(panel.claimButton->interactable);
  EXPECT_TRUE(claimed[0]->activeSelf());
  EXPECT_TRUE(today[0]->activeSelf());
  // The fixture's clock stands at 10:00, which leaves 14 hours until midnight.
  EXPECT_EQ(panel.statusText->text, panel.waitText + "14:00:00");

  at(2026, 12, 26, 9);
  frame();
  EXPECT_TRUE(panel.claimButton->interactable);
  EXPECT_TRUE(claimed[0]->activeSelf());
  // The today marker moves on to the second cell, while the first keeps its claimed mark.
  EXPECT_FALSE(today[0]->activeSelf());
  EXPECT_TRUE(today[1]->activeSelf());
  EXPECT_FALSE(claimed[1]->activeSelf());
}

TEST(DailyCountdown, ReadsAsHoursMinutesAndSeconds) {
  EXPECT_EQ(eng::formatCountdown(0), "00:00:00");
  EXPECT_EQ(eng::formatCountdown(3 * 3600 + 7 * 60 + 9), "03:07:09");
  // A wait that is already over reads as zero, without a minus sign.
  EXPECT_EQ(eng::formatCountdown(-5), "00:00:00");
}

}  // namespace
