#pragma once
// The wheel's saved date: any text either decodes to a moment of years 1 to 9999 or is refused,
// and a moment encodes to text that decodes back to it wherever the zone's offset is constant.
// The countdown's span formatter takes any span the clock can give.
#include <charconv>
#include <string>

#include "fuzz/targets/Bytes.h"
#include "game/ui/TimeMaster.h"

namespace fuzz {

inline constexpr int64_t kTicksPerMinute = 600'000'000;
// The last tick of 9999-12-31 and the first of 0001-01-01, the layout's range.
inline constexpr int64_t kLastTick = 3'652'059 * 864'000'000'000 - 1;

inline void checkSpanText(const std::string& s) {
  // [-][d.]hh:mm:ss[.fffffff]
  size_t i = s[0] == '-' ? 1 : 0;
  const size_t colon = s.find(':');
  require(colon != std::string::npos && colon >= i + 2, "a span without hours: " + s);
  require(s.size() >= colon + 6 && s[colon + 3] == ':', "a span without minutes and seconds: " + s);
  require(s.size() == colon + 6 || (s[colon + 6] == '.' && s.size() == colon + 14), "a span's fraction: " + s);
}

inline int savedDateText(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  // The zone: none, a constant one (to 14 hours either side) or one that changes its offset.
  const size_t zone = in.choice(3);
  const int64_t minutes = int64_t(in.number<int16_t>() % (14 * 60 + 1));
  const int64_t flipAt = in.number<int64_t>();
  game::savedDate::OffsetRule rule;
  if (zone == 1) rule = [=](game::TimeSpan) { return game::TimeSpan{minutes * kTicksPerMinute}; };
  if (zone == 2)
    rule = [=](game::TimeSpan utc) {
      return game::TimeSpan{(utc.count() < flipAt ? minutes : -minutes) * kTicksPerMinute};
    };
  const int64_t span = in.number<int64_t>();
  const std::string_view text = in.rest();

  checkSpanText(game::formatTimeSpan(game::TimeSpan{span}));

  const std::optional<game::TimeSpan> local = game::savedDate::decode(text, rule);
  if (!local) return 0;
  require(local->count() >= 0 && local->count() <= kLastTick, "a saved date outside years 1 to 9999");
  if (zone == 2) return 0;
  const std::string again = std::to_string(game::savedDate::encode(*local, rule));
  const std::optional<game::TimeSpan> back = game::savedDate::decode(again, rule);
  require(back && *back == *local, "a saved date that does not come back: " + std::string(text) + " -> " + again);
  return 0;
}

}  // namespace fuzz
