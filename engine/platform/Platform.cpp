#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace eng {

void Platform::vibrate() {
  ++vibrations_;
}

bool Platform::openURL(const std::string& url) {
  // Only links a store page, web page or mail draft can be; anything else could make the system
  // opener run a program. A space or a control character has no place in a link either: a
  // desktop opener may hand the link on as a command-line word, where a newline or a space could
  // smuggle in a second one.
  const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                       url.rfind("mailto:", 0) == 0 || url.rfind("market://", 0) == 0;
  auto control = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  };
  if (!allowed || std::any_of(url.begin(), url.end(), control)) {
    std::string shown = url;  // the log keeps one line per line
    std::replace_if(shown.begin(), shown.end(), control, '?');
    log_.line("refused to open a link that is not a plain http, https, mailto or market link: " + shown);
    return false;
  }
  openedURLs_.push_back(url);
  log_.line("open url: " + url);
  return urlOpener ? urlOpener(url) : true;
}

std::string ShareIntent::plainText() const {
  if (subject.empty()) return body;
  if (body.empty()) return subject;
  return subject + "\n" + body;
}

ShareOutcome Platform::share(const ShareIntent& intent) {
  sharedIntents_.push_back(intent);
  log_.line("share: " + intent.mimeType + " \"" + intent.subject + "\" via \"" + intent.chooserTitle + "\"");
  return sharer ? sharer(intent) : ShareOutcome::Recorded;
}

void Platform::androidCall(const std::string& cls, const std::string& method, const std::vector<std::string>& args) {
  std::string line = cls + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
  line += ")";
  bridgeCalls_.push_back(line);
  log_.line("android bridge: " + line);
}

// Days from civil date (Howard Hinnant's algorithm), so wall-clock arithmetic needs no time zone.
static int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t toEpochMillis(const LocalDateTime& t) {
  const int64_t days = daysFromCivil(t.year, t.month, t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + int64_t(t.second) * 1000 + t.millisecond;
}

LocalDateTime fromEpochMillis(int64_t ms) {
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  LocalDateTime t;
  t.hour = int(rest / 3600000);
  t.minute = int(rest / 60000 % 60);
  t.second = int(rest / 1000 % 60);
  t.millisecond = int(rest % 1000);
  t.dayOfWeek = int((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = int(doy - (153 * mp + 2) / 5 + 1);
  t.month = int(mp < 10 ? mp + 3 : mp - 9);
  t.year = int(yoe + era * 400 + (t.month <= 2));
  return t;
}

bool parseIsoDateTime(const std::string& text, LocalDateTime& out) {
  LocalDateTime t;
  char sep = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute,
                      &t.second);
  if (n == 3) {
    t.hour = t.minute = t.second = 0;
  } else if (n != 7 || (sep != 'T' && sep != ' ')) {
    return false;
  }
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
    return false;
  // Round-trip through the epoch to reject 31 February and the like.
  const LocalDateTime back = fromEpochMillis(toEpochMillis(t));
  if (back.day != t.day || back.month != t.month) return false;
  out = back;
  return true;
}

LocalDateTime Platform::now(double unscaledTime) const {
  int64_t start = wallStartMillis_;
  if (!wallSet_) {
    const std::time_t secs = std::time(nullptr);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
    start = toEpochMillis(t) - int64_t(unscaledTime * 1000);
    return fromEpochMillis(start + int64_t(unscaledTime * 1000));
  }
  return fromEpochMillis(start + int64_t(unscaledTime * 1000.0));
}

void Analytics::event(const std::string& name, const std::map<std::string, std::string>& params) {
  std::string line = name;
  for (const auto& [k, v] : params) line += " " + k + "=" + v;
  events_.push_back(line);
  log_.line("analytics: " + line);
}

}  // namespace eng
