/*
 * Turns the program's arguments into checked options, or into an exit status with a text to print.
 * CLI11 only sorts the arguments into flags and raw strings; parseCommandLine then converts each
 * string with the helpers above it, which throw Bad at the first mistake. Both CLI11's errors and
 * Bad end in the same one-line message with the usage status, so a caller gets a result and not
 * one of these exceptions. The environment comes in as a function, which lets the default data
 * folder be worked out from something other than the real process environment.
 */
#include "app/CommandLine.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "app/Version.h"
#include "engine/settings/SettingsStore.h"

namespace app {
namespace {

// Carries one finished message, without the program's name, from a value check up to
// parseCommandLine. It is not derived from std::exception and is caught only around the checking
// half of that function, so the helpers that throw it must be called from there.
struct Bad {
  std::string line;
};

// Every value is taken as text and converted here, so each mistake gets a message that says what
// was expected (CLI11's own conversions wrap a negative seed round to a huge one). CLI11 also hands
// an option left without its value the next option as one: "--frames --headless".
bool looksLikeOption(const std::string& v) { return v.size() > 1 && v[0] == '-' && v[1] == '-'; }

// Only a double dash counts as a missing value: "-5" passes, so that the number converters can say
// it must not be negative. A path that really begins with two dashes has to be typed as
// "./--name".
void requireValue(const std::string& name, const std::string& text) {
  if (text.empty() || looksLikeOption(text)) throw Bad{name + " needs a value"};
}

// Converts the whole text or throws; `what` completes the sentence "'12x' is not ...". The limit
// `min` is inclusive.
template <class T> T wholeNumber(const std::string& name, const std::string& text, T min, const char* what) {
  // Must come first: the look at text[0] below relies on the text not being empty.
  requireValue(name, text);
  const char* first = text.data();
  const char* last = first + text.size();
  T value{};
  // from_chars takes no minus sign for an unsigned type, so "-5" as a seed would be called "not a
  // whole number". Reading it once as a signed number gives the truer message; "-5x" does not read
  // to its end and falls through to the general complaint.
  if (text[0] == '-' && std::is_unsigned_v<T>) {
    int64_t probe = 0;
    if (std::from_chars(first, last, probe).ptr == last) throw Bad{name + " must not be negative (got " + text + ")"};
  }
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) throw Bad{name + ": " + text + " is too large"};
  // from_chars stops at the first character it cannot use and still reports success, so "12x" and
  // "1.5" are caught only by comparing `end` with `last`.
  if (ec != std::errc() || end != last) throw Bad{name + ": '" + text + "' is not " + what};
  // With a minimum of 1, "0" is told "must be at least 1" while "-2" is told it must not be
  // negative. For an unsigned type the inner test cannot hold; its negatives were dealt with
  // above.
  if (value < min) {
    if (value < T(0)) throw Bad{name + " must not be negative (got " + text + ")"};
    throw Bad{name + " must be at least " + std::to_string(min) + " (got " + text + ")"};
  }
  return value;
}

double seconds(const std::string& name, const std::string& text) {
  requireValue(name, text);
  const char* last = text.data() + text.size();
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  // from_chars also reads "inf" and "nan" as numbers, hence the test for a finite value. "1.5" and
  // "1e3" pass whatever the locale; "1.5s" leaves `end` short of `last`.
  if (ec != std::errc() || end != last || !std::isfinite(value))
    throw Bad{name + ": '" + text + "' is not a number of seconds"};
  if (value < 0) throw Bad{name + " must not be negative (got " + text + ")"};
  return value;
}

// An output file is checked before the run, as the log is, so that a path that cannot be
// written fails at once instead of after the whole run. A missing file is made in its folder.
// The dump replaces a regular file through a temporary file beside it (`throughTemporary`), so
// there too the folder must take new files; anything else (a device, a pipe, a link) is written
// through and must itself be writable.
void requireWritableFile(const std::string& name, const std::string& path, bool throughTemporary) {
  // Nothing is opened or created here, so an existing file keeps its contents if a later check
  // ends the run.
  requireValue(name, path);
  namespace fs = std::filesystem;
  std::error_code ec;
  // Follows links, so a link to a folder is refused like the folder itself.
  const fs::file_status target = fs::status(path, ec);
  if (target.type() == fs::file_type::directory) throw Bad{name + ": " + path + " is a folder, not a file"};
  // Looks at the path itself without following it: a link stays a link and skips the folder check,
  // to be tested through its target at the end. A link whose target is missing therefore fails
  // there.
  const fs::file_type own = fs::symlink_status(path, ec).type();
  if (own == fs::file_type::not_found || (throughTemporary && own == fs::file_type::regular)) {
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "out.json" has no parent path; it belongs to the working directory.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) throw Bad{name + ": cannot write " + path + " (no folder " + folder.string() + ")"};
    // Making a file in a folder takes both write and search permission. AT_EACCESS asks for the
    // effective user, the one that opening a file goes by, where a plain access() would ask for
    // the real one.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      throw Bad{name + ": cannot write " + path + " (" + std::strerror(errno) + ")"};
    // A missing file has nothing more to test. An existing regular one goes on, so a dump target
    // must be writable itself as well as lie in a writable folder.
    if (own == fs::file_type::not_found) return;
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    throw Bad{name + ": cannot write " + path + " (" + std::strerror(errno) + ")"};
}

void requireReadableFile(const std::string& name, const std::string& path) {
  requireValue(name, path);
  std::error_code ec;
  // Opening a folder for reading can succeed on Linux and fail only at the first read, so the
  // stream test below would not catch it.
  if (std::filesystem::is_directory(path, ec)) throw Bad{name + ": " + path + " is a folder, not a file"};
  std::ifstream in(path);
  if (!in) throw Bad{name + ": cannot read " + path + " (" + std::strerror(errno) + ")"};
}

std::string firstLine(std::string text) {
  if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
  return text;
}

// CLI11 words its complaints for its own help screen; say the same things in one line of ours.
std::string describe(const CLI::ParseError& e) {
  std::string what = firstLine(e.what());
  // Rewords a message of the form "--frames: ... missing" to "--frames needs a value", matching
  // requireValue. Other mismatches keep CLI11's first line.
  if (e.get_name() == "ArgumentMismatch") {
    const auto colon = what.find(':');
    if (colon != std::string::npos && what.find("missing") != std::string::npos)
      return what.substr(0, colon) + " needs a value";
  }
  return what;
}

}  // namespace

// Keeps an unset variable (no value) apart from one set to nothing (an empty string).
std::optional<std::string> systemEnvironment(const char* name) {
  if (const char* v = std::getenv(name)) return std::string(v);
  return std::nullopt;
}

// Tries XDG_DATA_HOME, then HOME, then the user's entry in the password database.
// HOME=/home/player gives /home/player/.local/share/tamblor. The folder is only named here, not
// created.
std::filesystem::path defaultDataDir(const Environment& env) {
  // An empty XDG_DATA_HOME would put the store at the root of the file system.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "tamblor";
  std::string home;
  if (auto h = env("HOME"); h && !h->empty()) {
    home = *h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return std::filesystem::path(home) / ".local" / "share" / "tamblor";
}

std::string versionLine() { return std::string("tamblor ") + kVersion; }

// Written by hand, since CLI11's own help is switched off: an option added to parseCommandLine
// must be added here too.
std::string usage() {
  return "usage: tamblor [options]\n"
         "\n"
         "Without options a window opens and the game starts.\n"
         "\n"
         "  --headless            no window and no sound device; fixed 1/60 s frames, as fast as possible\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of unscaled time\n"
         "                        (--headless needs --frames, --seconds, --script or --autoplay to end)\n"
         "  --seed N              seed of the random generator (default: from the clock)\n"
         "  --data-dir DIR        where settings.db lives (default: $XDG_DATA_HOME/tamblor,\n"
         "                        else ~/.local/share/tamblor)\n"
         "  --scene N             start in scene N instead of 0\n"
         "  --script FILE         play the input steps of FILE, one 'AT COMMAND ARGS' a line\n"
         "  --autoplay            a bot plays\n"
         "  --levels N            with --autoplay: how many levels it plays (default 1)\n"
         "  --dump FILE           at exit, write the state of the game as JSON\n"
         "  --screenshot FILE     at exit, write the last frame as PNG\n"
         "  --log FILE            copy every debug-log line to FILE\n"
         "  --record FILE         write the game's input to FILE as a script, frame by frame; --script FILE\n"
         "                        plays it again, headless too, exactly (steps 'fN COMMAND ARGS' run on\n"
         "                        frame N; 'fN dt S' sets that frame's length; frame 0 holds the seed,\n"
         "                        'clock' and 'screen W H' the run was set up with)\n"
         "  --frame-times FILE    write what each frame took, one line a frame (see bench/README.md)\n"
         "  --wall-clock TIME     start the local clock at TIME, like 2024-03-01T09:30:00\n"
         "  --help                show this text\n"
         "  --version             show the version\n"
         "\n"
         "Exit status: 0 done, 1 failure (no display for a window, or progress that could not be saved),\n"
         "2 bad command line, 3 bad script or a script step that could not be done.\n";
}

// Skips argv[0], the program's name; the other overload expects arguments only.
CommandLine parseCommandLine(int argc, const char* const* argv, const Environment& env) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args, env);
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const Environment& env) {
  CommandLine result;
  // CLI11 writes flags and several paths straight into these fields through references, so
  // `result` has to stay in place until parsing is over.
  Options& o = result.options;

  CLI::App cli{"tamblor"};
  // Called without a name, this removes CLI11's built-in help flag, which would leave parse() by
  // an exception. The --help added below is an ordinary flag.
  cli.set_help_flag();
  // Leftovers are reported by us, in the order they were typed.
  cli.allow_extras();
  std::string frames, secs, seed, dataDir, scene, script, levels;
  // A repeated option is no error: "--seed 1 --seed 2" gives 2. `into` is kept by reference and
  // filled during parse().
  auto text = [&](const char* name, std::string& into) {
    return cli.add_option(name, into)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  cli.add_flag("--headless", o.headless);
  auto* framesOpt = text("--frames", frames);
  auto* secondsOpt = text("--seconds", secs);
  auto* seedOpt = text("--seed", seed);
  auto* dataDirOpt = text("--data-dir", dataDir);
  auto* sceneOpt = text("--scene", scene);
  auto* scriptOpt = text("--script", script);
  cli.add_flag("--autoplay", o.autoplay);
  auto* levelsOpt = text("--levels", levels);
  auto* dumpOpt = text("--dump", o.dumpPath);
  auto* screenshotOpt = text("--screenshot", o.screenshotPath);
  auto* logOpt = text("--log", o.logPath);
  auto* recordOpt = text("--record", o.recordPath);
  auto* frameTimesOpt = text("--frame-times", o.frameTimesPath);
  auto* wallOpt = text("--wall-clock", o.wallClock);
  cli.add_flag("-h,--help", o.help);
  cli.add_flag("--version", o.version);

  auto fail = [&](const std::string& line) {
    result.exitNow = kExitUsage;
    // What was typed is echoed: a newline or a NUL in it must not break the one line.
    result.error = eng::printableLine("tamblor: " + line);
    return result;
  };

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them from the back
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return fail(describe(e));
  }

  // Answered before the values are checked, so "--help --frames x" still prints the help. With
  // both flags given, help wins over version.
  if (o.help) {
    result.exitNow = kExitOk;
    result.output = usage();
    return result;
  }
  if (o.version) {
    result.exitNow = kExitOk;
    result.output = versionLine() + "\n";
    return result;
  }

  try {
    if (const auto rest = cli.remaining(); !rest.empty()) {
      const std::string& first = rest.front();
      // A lone "-" is too short to be an option and is reported as an unexpected argument.
      if (first.size() > 1 && first[0] == '-') throw Bad{"unknown option " + first + " (see --help)"};
      throw Bad{"unexpected argument '" + first + "' (see --help)"};
    }
    // count() tells an option that was given from one that was not: an absent one leaves the
    // default in Options alone, while one given with empty text still reaches the check and is
    // refused.
    if (framesOpt->count()) o.frames = wholeNumber<int64_t>("--frames", frames, 0, "a whole number of frames");
    if (secondsOpt->count()) o.seconds = seconds("--seconds", secs);
    if (seedOpt->count()) o.seed = wholeNumber<uint64_t>("--seed", seed, 0, "a whole number");
    if (sceneOpt->count()) o.scene = wholeNumber<int>("--scene", scene, 0, "a scene number");
    if (levelsOpt->count()) {
      // Flags are all known by now, so --levels may stand before --autoplay.
      if (!o.autoplay) throw Bad{"--levels only goes with --autoplay"};
      o.levels = wholeNumber<int>("--levels", levels, 1, "a whole number of levels");
    }
    if (dataDirOpt->count()) {
      requireValue("--data-dir", dataDir);
      o.dataDir = dataDir;
    } else {
      o.dataDir = defaultDataDir(env);
    }
    // Has to precede the --record check, which compares against scriptPath.
    if (scriptOpt->count()) {
      requireReadableFile("--script", script);
      o.scriptPath = script;
    }
    if (dumpOpt->count()) requireWritableFile("--dump", o.dumpPath, true);
    if (screenshotOpt->count()) requireWritableFile("--screenshot", o.screenshotPath, false);
    if (logOpt->count()) requireValue("--log", o.logPath);
    if (recordOpt->count()) {
      requireWritableFile("--record", o.recordPath, false);
      // equivalent() compares the files and not their spelling, so "./a" and "a", or a link, count
      // as the same. The error-code form answers false when the recording does not exist yet,
      // where the other form could throw something the handler below does not catch.
      std::error_code ec;
      // Recording a script's game over the script itself would lose what is being played.
      if (!o.scriptPath.empty() && std::filesystem::equivalent(o.scriptPath, o.recordPath, ec))
        throw Bad{"--record: " + o.recordPath + " is the --script being played; record to another file"};
    }
    if (frameTimesOpt->count()) requireWritableFile("--frame-times", o.frameTimesPath, false);
    if (wallOpt->count()) {
      requireValue("--wall-clock", o.wallClock);
      eng::LocalDateTime start;
      if (!eng::parseIsoDateTime(o.wallClock, start))
        throw Bad{"--wall-clock: '" + o.wallClock + "' is not a date and time like 2024-03-01T09:30:00"};
      o.wallClockStart = start;
    }
    // Stands last because it depends on the options filled in above.
    if (o.headless && !o.hasStopCondition())
      throw Bad{"--headless needs --frames, --seconds, --script or --autoplay to know when to stop"};
  } catch (const Bad& bad) {
    return fail(bad.line);
  }
  return result;
}

}  // namespace app
