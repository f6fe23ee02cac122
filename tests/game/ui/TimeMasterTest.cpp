#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/ui/TimeMaster.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using game::TimeSpan;
using test::EngineFixture;

eng::LocalDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s, 0}; }

int64_t epochMillis(const eng::LocalDateTime& t) { return eng::toEpochMillis(t); }

game::savedDate::OffsetRule fixedOffset(TimeSpan offset) {
  return [offset](TimeSpan) { return offset; };
}

// A zone that moves its clocks an hour forward at an instant, as summer time does.
game::savedDate::OffsetRule summerTimeFrom(const eng::LocalDateTime& utcChange) {
  const TimeSpan change = game::savedDate::localTicks(utcChange);
  return [change](TimeSpan utc) { return utc < change ? TimeSpan(1h) : TimeSpan(2h); };
}

struct TimeMasterTest : EngineFixture {
  game::TimeMaster* clock = nullptr;
  game::savedDate::OffsetRule deviceRule = game::TimeMaster::utcOffset;

  void SetUp() override { clock = &world().create("TimeMaster").add<game::TimeMaster>(); }
  void TearDown() override {
    game::TimeMaster::utcOffset = deviceRule;
    EngineFixture::TearDown();
  }
  // The local wall clock reads `t` from now on (it runs on with unscaled time).
  void wallClock(const eng::LocalDateTime& t) {
    engine.platform.setWallClockStart(epochMillis(t) - int64_t(engine.time.unscaledTime * 1000.0));
  }
  std::string saved() { return engine.settings.getString("lastSavedDate1", "(absent)"); }
};

TEST_F(TimeMasterTest, SavedDateIsTheLocalFlagOverTheUtcTicks) {
  struct Row {
    const char* name;
    eng::LocalDateTime local;
    TimeSpan offset;
    const char* expected;  // worked out by hand from the layout
  } rows[] = {
      {"five hours behind UTC", at(2024, 3, 1, 9, 30), -5h, "-8584923034854775808"},
      // 00:30 local is 23:30 of the day before year 1 in UTC: the count goes below zero and is
      // kept at the top of the 62-bit range.
      {"UTC count below zero", at(1, 1, 1, 0, 30), 1h, "-4611686036427387904"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::TimeMaster::utcOffset = fixedOffset(row.offset);
    wallClock(row.local);
    clock->SaveDate();
    EXPECT_EQ(saved(), row.expected);
  }
}

TEST_F(TimeMasterTest, ASavedDateReadsBackAsTheSameInstant) {
  struct Row {
    const char* name;
    eng::LocalDateTime local;
    game::savedDate::OffsetRule zone;
  } rows[] = {
      {"UTC", at(2024, 3, 1, 9, 30, 15), fixedOffset(0h)},
      {"west of UTC", at(2024, 3, 1, 9, 30, 15), fixedOffset(-8h)},
      {"far west, just after midnight", at(2024, 1, 1, 0, 0, 1), fixedOffset(-12h)},
      {"half-hour zone", at(2023, 7, 14, 23, 59, 59), fixedOffset(5h + 30min)},
      {"far east, late in the day", at(2024, 12, 31, 23, 0, 0), fixedOffset(14h)},
      {"UTC count below zero", at(1, 1, 1, 0, 30), fixedOffset(1h)},
      {"last hour of 9999, west", at(9999, 12, 31, 23, 0, 0), fixedOffset(-5h)},
      {"summer time, before the change", at(2024, 3, 31, 1, 30), summerTimeFrom(at(2024, 3, 31, 1, 0))},
      {"summer time, after the change", at(2024, 3, 31, 4, 30), summerTimeFrom(at(2024, 3, 31, 1, 0))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::TimeMaster::utcOffset = row.zone;
    wallClock(row.local);
    clock->SaveDate();
    EXPECT_EQ(clock->CheckDate(), TimeSpan::zero()) << saved();
    EXPECT_EQ(clock->currentDate, game::savedDate::localTicks(row.local));
  }
}

TEST_F(TimeMasterTest, ElapsedTimeFollowsTheWallClockAndFrames) {
  game::TimeMaster::utcOffset = fixedOffset(-3h);
  wallClock(at(2024, 3, 1, 9, 30));
  clock->SaveDate();
  frames(90);  // a second and a half of unscaled time moves the wall clock with it
  // The wall clock counts whole milliseconds, and ninety sixtieths add up to a hair under 1.5 s.
  const std::chrono::duration<double, std::milli> elapsed = clock->CheckDate();
  EXPECT_NEAR(elapsed.count(), 1500.0, 1.0);
  wallClock(at(2024, 3, 2, 9, 29));
  EXPECT_EQ(clock->CheckDate(), 23h + 59min);
  wallClock(at(2024, 3, 1, 8, 30));
  EXPECT_EQ(clock->CheckDate(), -1h);
}

TEST_F(TimeMasterTest, ValuesThatAreNoSavedDateReadAsTheFallbackOneTick) {
  game::TimeMaster::utcOffset = fixedOffset(2h);
  const eng::LocalDateTime now = at(2024, 3, 1, 9, 30);
  wallClock(now);
  const TimeSpan sinceYearOne = game::savedDate::localTicks(now) - TimeSpan(1);
  struct Row {
    const char* name;
    const char* stored;  // nullptr: the key is absent
    TimeSpan expected;
  } rows[] = {
      {"absent", nullptr, sinceYearOne},
      {"the fallback itself", "1", sinceYearOne},
      // Two top bits clear: a local tick count, no offset added. 2024-03-01 08:30 local.
      {"plain local ticks", "638448786000000000", 1h},
      // Bit 62 alone: a UTC instant, 06:30 UTC, so 08:30 here.
      {"UTC ticks", "5250134732427387904", 1h},
      {"not a number", "yesterday", sinceYearOne},
      {"empty", "", sinceYearOne},
      {"trailing junk", "638448786000000000x", sinceYearOne},
      {"beyond 64 bits", "99999999999999999999", sinceYearOne},
      {"beyond the year 9999", "9223372036854775807", sinceYearOne},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.settings.deleteAll();
    if (row.stored) engine.settings.setString("lastSavedDate1", row.stored);
    EXPECT_EQ(clock->CheckDate(), row.expected);
  }
}

TEST_F(TimeMasterTest, SavingLogsTheLocalDateAndTime) {
  wallClock(at(2024, 3, 1, 9, 30, 5));
  clock->SaveDate();
  ASSERT_FALSE(engine.log.lines().empty());
  EXPECT_EQ(engine.log.lines().back(), "Saving this date to the settings store: 2024-03-01 09:30:05");
}

TEST(TimeSpanText, DaysAndFractionOnlyWhenThereAreAny) {
  struct Row {
    TimeSpan span;
    const char* expected;
  } rows[] = {
      {TimeSpan::zero(), "00:00:00"},
      {1h, "01:00:00"},
      {-1h, "-01:00:00"},
      {23h + 59min + 59s, "23:59:59"},
      {24h, "1.00:00:00"},
      {-(25h), "-1.01:00:00"},
      {TimeSpan(1), "00:00:00.0000001"},
      {23h + 59min + 59s + 500ms, "23:59:59.5000000"},
      {-(730484 * 24h + 9h + 30min), "-730484.09:30:00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(game::formatTimeSpan(row.span), row.expected);
  }
}

}  // namespace
