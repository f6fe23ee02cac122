#pragma once
// Platform services the game asks for. Desktop and headless record what they were asked; a phone
// build would hand the requests to the operating system. URL opening and text sharing go through
// replaceable hooks that a front end installs (a desktop puts shared text on the clipboard, a
// phone opens the system's share chooser); URLs never go through a shell.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace eng {

class Log;

// A text share as the phone's send intent carries it.
struct ShareIntent {
  std::string mimeType;
  std::string subject;
  std::string body;
  std::string chooserTitle;

  // What a pasted share reads as: the subject on a line of its own above the body.
  std::string plainText() const;
  friend bool operator==(const ShareIntent&, const ShareIntent&) = default;
};

// What became of a share, so the game can tell the player what to do next.
enum class ShareOutcome {
  Recorded,      // no front end took it (headless, tests)
  Copied,        // the text is on the clipboard, ready to paste
  ChooserShown,  // the system's own share chooser is up
  Failed,        // the front end tried and could not
};

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 4;  // 0 = Sunday
};

class Platform {
public:
  explicit Platform(Log& log) : log_(log) {}

  void vibrate();
  int vibrations() const { return vibrations_; }

  // Opens a link in the system browser. Only http, https, mailto and market links are passed on.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  std::function<bool(const std::string&)> urlOpener;  // the front end's; none: only recorded

  // Shares a text. Every intent is recorded, whatever becomes of it.
  ShareOutcome share(const ShareIntent& intent);
  const std::vector<ShareIntent>& sharedIntents() const { return sharedIntents_; }
  std::function<ShareOutcome(const ShareIntent&)> sharer;  // the front end's; none: only recorded

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  int targetFrameRate = 60;

  void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
  std::string takeScreenshotRequest() { return std::exchange(screenshotPath_, {}); }

  // The local wall clock. --wall-clock sets where it starts; it then runs with unscaled time.
  void setWallClockStart(int64_t epochMillisLocal) { wallStartMillis_ = epochMillisLocal; wallSet_ = true; }
  LocalDateTime now(double unscaledTime) const;

  // Android bridge: class, method and arguments of every call, recorded.
  void androidCall(const std::string& cls, const std::string& method, const std::vector<std::string>& args);
  const std::vector<std::string>& bridgeCalls() const { return bridgeCalls_; }

private:
  Log& log_;
  int vibrations_ = 0;
  std::vector<std::string> openedURLs_;
  std::vector<ShareIntent> sharedIntents_;
  bool quitRequested_ = false;
  std::string screenshotPath_;
  int64_t wallStartMillis_ = 0;
  bool wallSet_ = false;
  std::vector<std::string> bridgeCalls_;
};

// Analytics events: recorded, and written to the debug log as lines.
class Analytics {
public:
  explicit Analytics(Log& log) : log_(log) {}
  void event(const std::string& name, const std::map<std::string, std::string>& params = {});
  const std::vector<std::string>& events() const { return events_; }

private:
  Log& log_;
  std::vector<std::string> events_;
};

bool parseIsoDateTime(const std::string& text, LocalDateTime& out);
int64_t toEpochMillis(const LocalDateTime& t);
LocalDateTime fromEpochMillis(int64_t ms);

}  // namespace eng
