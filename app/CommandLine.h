#pragma once
// The command line of `tamblor`.
//
// Outside checks drive the game through these options and read the exit status, so every bad
// command line ends the same way: one line on standard error and status 2. Parsing never prints
// and never exits; main() does that with what it returns, which lets the tests try every bad
// command line in-process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace app {

// Exit statuses are part of the contract with outside checks.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScript = 3;

// A bad command line found after parsing (a scene that does not exist, a log file that cannot be
// written): the runner turns it into status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;   // stop after this many frames
  std::optional<double> seconds;   // stop after this much unscaled time
  std::optional<uint64_t> seed;    // none: seeded from the clock
  std::filesystem::path dataDir;   // where settings.db lives
  int scene = 0;
  std::string scriptPath;          // empty: no script
  bool autoplay = false;
  int levels = 1;                  // how many levels the bot plays
  std::string dumpPath;
  std::string screenshotPath;
  std::string logPath;
  std::string recordPath;          // empty: the run is not recorded
  std::string frameTimesPath;      // empty: frame times are not kept
  std::string wallClock;           // as given; empty: the real local time
  std::optional<eng::LocalDateTime> wallClockStart;
  bool help = false;
  bool version = false;

  // A run without a window must end by itself.
  bool hasStopCondition() const { return frames || seconds || !scriptPath.empty() || autoplay; }
};

struct CommandLine {
  Options options;
  std::optional<int> exitNow;  // set: do not run; print and exit with this status
  std::string output;          // for standard output (--help, --version)
  std::string error;           // one line for standard error, without its newline
};

// Environment variables, injectable so the default data folder can be tested.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> systemEnvironment(const char* name);

// `args` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args, const Environment& env = systemEnvironment);
CommandLine parseCommandLine(int argc, const char* const* argv, const Environment& env = systemEnvironment);

// $XDG_DATA_HOME/tamblor when XDG_DATA_HOME is set and not empty, else ~/.local/share/tamblor.
std::filesystem::path defaultDataDir(const Environment& env = systemEnvironment);

std::string usage();
std::string versionLine();

}  // namespace app
