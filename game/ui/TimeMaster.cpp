#include "game/ui/TimeMaster.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMilli = 10'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 0001-01-01 to 1970-01-01, where the engine's clock counts from.
constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
// The last tick of 9999-12-31: the layout holds no later date.
constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

constexpr uint64_t kLocalFlag = uint64_t(1) << 63;
constexpr uint64_t kUtcFlag = uint64_t(1) << 62;
constexpr uint64_t kTicksMask = kUtcFlag - 1;
constexpr int64_t kTicksCeiling = int64_t(kUtcFlag);

// The offset in force at a local moment: the rule is stated for UTC instants, so look it up at
// the instant the local time would be with the offset found at first sight, which settles every
// moment but those that a change of the clocks skips or repeats.
TimeSpan offsetAtLocal(TimeSpan local, const savedDate::OffsetRule& offset) {
  if (!offset) return TimeSpan{0};
  return offset(local - offset(local));
}

std::string clockText(const eng::LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

eng::LocalDateTime wallClockNow() {
  const eng::Engine& e = eng::Engine::get();
  return e.platform.now(e.time.unscaledTime);
}

}  // namespace

namespace savedDate {

TimeSpan localTicks(const eng::LocalDateTime& t) {
  return TimeSpan{eng::toEpochMillis(t) * kTicksPerMilli + kUnixEpochTicks};
}

OffsetRule deviceZone() {
  return [](TimeSpan utc) {
    const int64_t sinceUnix = utc.count() - kUnixEpochTicks;
    // Whole seconds, rounded down, so an instant just before the epoch is not taken for the epoch.
    const int64_t secs =
        sinceUnix >= 0 ? sinceUnix / kTicksPerSecond : -((-sinceUnix + kTicksPerSecond - 1) / kTicksPerSecond);
    const std::time_t t = std::time_t(secs);
    std::tm local{};
    if (!localtime_r(&t, &local)) return TimeSpan{0};
    return TimeSpan{int64_t(local.tm_gmtoff) * kTicksPerSecond};
  };
}

int64_t encode(TimeSpan local, const OffsetRule& offset) {
  int64_t utc = (local - offsetAtLocal(local, offset)).count();
  if (utc < 0) utc += kTicksCeiling;
  return int64_t(uint64_t(utc) | kLocalFlag);
}

std::optional<TimeSpan> decode(std::string_view text, const OffsetRule& offset) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;

  const uint64_t bits = uint64_t(value);
  int64_t local = value;
  if (bits & (kLocalFlag | kUtcFlag)) {
    int64_t utc = int64_t(bits & kTicksMask);
    // A local moment whose UTC count went below zero was stored at the top of the range.
    if ((bits & kLocalFlag) && utc > kTicksCeiling - kTicksPerDay) utc -= kTicksCeiling;
    local = utc + (offset ? offset(TimeSpan{utc}).count() : 0);
  }
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return TimeSpan{local};
}

}  // namespace savedDate

std::string formatTimeSpan(TimeSpan span) {
  const int64_t ticks = span.count();
  // The magnitude as unsigned, so the most negative span does not overflow on the way.
  const uint64_t m = ticks < 0 ? uint64_t(0) - uint64_t(ticks) : uint64_t(ticks);
  const uint64_t days = m / uint64_t(kTicksPerDay);
  const uint64_t inDay = m % uint64_t(kTicksPerDay);
  const uint64_t secs = inDay / uint64_t(kTicksPerSecond);
  const uint64_t fraction = inDay % uint64_t(kTicksPerSecond);

  std::string out = ticks < 0 ? "-" : "";
  if (days > 0) out += std::to_string(days) + ".";
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", unsigned(secs / 3600), unsigned(secs / 60 % 60),
                unsigned(secs % 60));
  out += clock;
  if (fraction > 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, ".%07llu", static_cast<unsigned long long>(fraction));
    out += digits;
  }
  return out;
}

eng::Ref<TimeMaster> TimeMaster::instance;
savedDate::OffsetRule TimeMaster::utcOffset = savedDate::deviceZone();

void TimeMaster::awake() { instance = eng::Ref<TimeMaster>(*this); }

// A handle outliving its world could name a component of the next one (a test's fresh engine
// reuses slots): let it go with its keeper.
void TimeMaster::onDestroy() {
  if (instance.get() == this) instance = {};
}

void TimeMaster::SaveDate() {
  const eng::LocalDateTime now = wallClockNow();
  const int64_t saved = savedDate::encode(savedDate::localTicks(now), utcOffset);
  eng::Engine& e = eng::Engine::get();
  e.settings.setString(saveLocation, std::to_string(saved));
  e.log.line("Saving this date to the settings store: " + clockText(now));
}

TimeSpan TimeMaster::CheckDate() {
  currentDate = savedDate::localTicks(wallClockNow());
  const std::string text = eng::Engine::get().settings.getString(saveLocation, "1");
  // Text that is no saved date (edited by hand, or from a broken store) counts as never having
  // spun, as a missing key does: the player gets the free turn rather than losing it for good.
  const TimeSpan saved = savedDate::decode(text, utcOffset).value_or(TimeSpan{1});
  return currentDate - saved;
}

}  // namespace game
