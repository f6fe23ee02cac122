#pragma once
// The keeper of the wheel's cooldown clock: the moment of the last spin, saved in the settings
// store, and the time elapsed since.
//
// The saved date is the decimal text of a signed 64-bit number: bit 63 marks a local time, and
// bits 0..61 hold the instant in UTC as 100 ns ticks since 0001-01-01 00:00:00 (2^62 is added
// when taking off the UTC offset gives a negative count). Storing UTC keeps the cooldown right
// when the player crosses a time zone or the clocks change; reading adds back the UTC offset in
// force at that instant. A number with bit 62 alone set is a UTC instant and reads the same way.
// A number with the two top bits clear is a plain local tick count, which is how the fallback "1"
// of a player who never spun reads: one tick after 0001-01-01, two thousand years ago.
//
// "Now" is the engine's local wall clock (the front end's, or --wall-clock, or a test's), never
// the process's own clock. The UTC offset rule is the device's time zone unless a test sets one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
struct LocalDateTime;
}

namespace game {

// Spans and dates in the saved date's unit, 100 ns ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

namespace savedDate {
// Ticks of the local clock since 0001-01-01 00:00:00 (to the millisecond the clock gives).
TimeSpan localTicks(const eng::LocalDateTime& t);
// The UTC offset (local minus UTC) in force at an instant given in UTC ticks.
using OffsetRule = std::function<TimeSpan(TimeSpan utcTicks)>;
OffsetRule deviceZone();
// A local moment in the saved layout, and back. Decoding fails on text that is not a whole
// 64-bit decimal number and on a moment outside years 1 to 9999.
int64_t encode(TimeSpan local, const OffsetRule& offset);
std::optional<TimeSpan> decode(std::string_view text, const OffsetRule& offset);
}  // namespace savedDate

// "[-][d.]hh:mm:ss[.fffffff]": days only when there is at least one, the fraction only when it
// is not zero.
std::string formatTimeSpan(TimeSpan span);

class TimeMaster : public eng::ComponentOf<TimeMaster> {
public:
  // --- class-level ---
  static eng::Ref<TimeMaster> instance;  // the one time keeper; empty while there is none
  // How far local time is from UTC at an instant; tests put a zone of their own here.
  static savedDate::OffsetRule utcOffset;

  // --- scene data ---
  std::string saveLocation = "lastSavedDate1";  // settings-store key of the saved date

  // --- run-time state ---
  TimeSpan currentDate{};  // local time of the last CheckDate, in ticks since 0001-01-01

  // --- lifecycle ---
  void awake() override;
  void onDestroy() override;

  // --- operations ---
  void SaveDate();
  // Local now minus the saved date. A saved value that cannot be read counts as the fallback.
  TimeSpan CheckDate();
};

}  // namespace game
