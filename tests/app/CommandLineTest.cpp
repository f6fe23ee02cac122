/*
 * Checks how a list of arguments turns into options or into a reason to stop, and how a run then
 * acts on those options. Parsing answers with one struct: exitNow holds a status when the program
 * should end at once, with error or output as the text to print; otherwise options can go on to
 * app::run. Two of the run tests change the global app::hooks(), so they copy the hooks first and
 * put them back at the end. Data folders for the runs are made under a TempDir.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;

// Builds a lookup over a fixed map in place of the process environment. A name that is not in the
// map gives nullopt, while a name mapped to "" gives an empty string, so a test can tell unset
// from empty.
app::Environment fakeEnvironment(std::map<std::string, std::string> vars) {
  // The map moves into the lambda, because the returned function outlives the parameter.
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    if (auto it = vars.find(name); it != vars.end()) return it->second;
    return std::nullopt;
  };
}

// A folder of its own per test, removed afterwards, so no run touches the real data folder.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "tamblor-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// An empty string fails too, so a message that was left out cannot pass as one line.
bool isOneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

// Each row is a command line that parsing must refuse with the usage status, one prefixed line in
// error and nothing in output. The rows need no run: a script, dump or screenshot path that cannot
// work is already refused while parsing.
TEST(CommandLine, BadCommandLinesAreOneLineAndStatus2) {
  TempDir dir;
  const std::string script = (dir.path / "ok.txt").string();
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before a parse looks at it.
  std::ofstream(script) << "1 quit\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  // Rows sit at the edges of what is accepted. The seed 18446744073709551616 is 2^64, one more
  // than 64 bits can hold; 2024-02-31 has the right shape but is no real day; a typed newline or
  // escape byte must come back spelled out as \n or \x1b, or it would break the single line or
  // reach the terminal raw.
  const Row rows[] = {
      {"unknown option", {"--frames", "3", "--fly"}, "unknown option --fly"},
      {"stray word", {"--headless", "--frames", "3", "now"}, "unexpected argument 'now'"},
      {"missing value at the end", {"--headless", "--frames"}, "--frames needs a value"},
      {"an option where a value goes", {"--frames", "--headless"}, "--frames needs a value"},
      {"frames not a number", {"--headless", "--frames", "ten"}, "'ten' is not a whole number"},
      {"frames with a fraction", {"--headless", "--frames", "1.5"}, "'1.5' is not a whole number"},
      {"negative frames", {"--headless", "--frames", "-5"}, "--frames must not be negative"},
      {"negative seconds", {"--headless", "--seconds", "-1"}, "--seconds must not be negative"},
      {"seconds not finite", {"--headless", "--seconds", "inf"}, "'inf' is not a number of seconds"},
      {"negative seed", {"--headless", "--frames", "1", "--seed", "-1"}, "--seed must not be negative"},
      {"seed beyond 64 bits", {"--headless", "--frames", "1", "--seed", "18446744073709551616"}, "too large"},
      {"negative scene", {"--headless", "--frames", "1", "--scene", "-2"}, "--scene must not be negative"},
      {"levels without autoplay", {"--headless", "--frames", "1", "--levels", "2"}, "--levels only goes with --autoplay"},
      {"no levels at all", {"--headless", "--autoplay", "--levels", "0"}, "--levels must be at least 1"},
      {"headless without an end", {"--headless", "--seed", "4"}, "--headless needs --frames, --seconds, --script"},
      {"wall clock not a date", {"--frames", "1", "--wall-clock", "noon"}, "'noon' is not a date and time"},
      {"wall clock on 31 February", {"--frames", "1", "--wall-clock", "2024-02-31T10:00:00"}, "is not a date and time"},
      {"script missing", {"--headless", "--script", (dir.path / "none.txt").string()}, "--script: cannot read"},
      {"script is a folder", {"--headless", "--script", dir.path.string()}, "is a folder"},
      {"flag given a value", {"--frames", "1", "--headless=perhaps"}, "--headless"},
      {"a newline in what was typed", {"--frames", "1", "--fly\nhigh"}, "unknown option --fly\\nhigh"},
      {"control bytes in what was typed", {"--frames", "\x1b[31m3"}, "'\\x1b[31m3' is not a whole number"},
      {"dump into a missing folder", {"--headless", "--frames", "1", "--dump", (dir.path / "no" / "d.json").string()},
       "--dump: cannot write"},
      {"dump onto a folder", {"--headless", "--frames", "1", "--dump", dir.path.string()}, "is a folder"},
      {"screenshot into a missing folder",
       {"--headless", "--frames", "1", "--screenshot", (dir.path / "no" / "s.png").string()}, "--screenshot: cannot write"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const app::CommandLine cl = app::parseCommandLine(row.args);
    // This has to be the fatal form of the check: the next line dereferences the optional, which
    // is undefined when it is empty.
    ASSERT_TRUE(cl.exitNow);
    EXPECT_EQ(*cl.exitNow, app::kExitUsage);
    EXPECT_TRUE(isOneLine(cl.error)) << cl.error;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(cl.error.rfind("tamblor: ", 0), 0u) << cl.error;
    // Only a fragment is looked for, which leaves the rest of the wording free to change without
    // touching the table.
    EXPECT_NE(cl.error.find(row.says), std::string::npos) << cl.error;
    EXPECT_EQ(cl.output, "");
  }
  // The same file is fine when it exists: the rows fail for their own reason.
  EXPECT_FALSE(app::parseCommandLine({"--headless", "--script", script}).exitNow);
  // Output files that exist or can be made are fine, devices and links included.
  fs::create_symlink("/dev/null", dir.path / "link");
  // The list covers a file not made yet, a file that exists, a device, and a link to that device.
  // Parsing must accept them for both output options.
  for (const std::string& out : {(dir.path / "new.json").string(), script, std::string("/dev/null"),
                                 (dir.path / "link").string()}) {
    SCOPED_TRACE(out);
    EXPECT_FALSE(app::parseCommandLine({"--headless", "--frames", "1", "--dump", out}).exitNow);
    EXPECT_FALSE(app::parseCommandLine({"--headless", "--frames", "1", "--screenshot", out}).exitNow);
  }
}

// Gives many options at once and reads them back from the struct, then parses an empty list to pin
// down the defaults.
TEST(CommandLine, OptionsArriveAsGiven) {
  const app::CommandLine cl = app::parseCommandLine(
      {"--headless", "--frames", "30", "--seconds", "2.5", "--seed", "18446744073709551615", "--scene", "1",
       "--data-dir", "/d", "--dump", "out.json", "--log", "run.log", "--wall-clock", "2024-03-01T09:30:15",
       "--autoplay", "--levels", "3", "--frame-times", "times.txt", "--frames=40"});
  ASSERT_FALSE(cl.exitNow) << cl.error;
  const app::Options& o = cl.options;
  EXPECT_TRUE(o.headless);
  // The list has "--frames", "30" early and "--frames=40" last, so this also shows that the value
  // may follow as its own argument or after an equals sign.
  EXPECT_EQ(o.frames, 40) << "the last of a repeated option counts";
  EXPECT_EQ(o.seconds, 2.5);
  // The largest 64-bit value has to arrive intact; passing through a signed or floating type on
  // the way would change or reject it.
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.scene, 1);
  EXPECT_EQ(o.dataDir, fs::path("/d"));
  EXPECT_EQ(o.dumpPath, "out.json");
  EXPECT_EQ(o.logPath, "run.log");
  EXPECT_EQ(o.frameTimesPath, "times.txt");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.levels, 3);
  // A fatal check again, since the start time is dereferenced below.
  ASSERT_TRUE(o.wallClockStart);
  // Both dates are turned into milliseconds since the epoch, so one comparison covers the fields
  // from year down to millisecond.
  EXPECT_EQ(eng::toEpochMillis(*o.wallClockStart), eng::toEpochMillis({2024, 3, 1, 9, 30, 15, 0}));

  // The empty vector is spelled out with its type to mean no arguments at all. That is not an
  // error in itself: the options come back unset, with scene 0.
  const app::Options none = app::parseCommandLine(std::vector<std::string>{}).options;
  EXPECT_FALSE(none.headless || none.frames || none.seconds || none.seed || none.autoplay);
  EXPECT_EQ(none.scene, 0);
}

TEST(CommandLine, HelpAndVersionPrintAndStop) {
  // --help comes after another option here and still ends the parse with its text.
  const app::CommandLine help = app::parseCommandLine({"--frames", "2", "--help"});
  // exitNow is an optional, and an empty one compares unequal to a status, so no separate check
  // for presence is needed.
  EXPECT_EQ(help.exitNow, app::kExitOk);
  EXPECT_EQ(help.output.rfind("usage: tamblor", 0), 0u);
  for (const char* option : {"--headless", "--frames", "--script", "--dump", "--wall-clock"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;

  const app::CommandLine version = app::parseCommandLine({"--version"});
  EXPECT_EQ(version.exitNow, app::kExitOk);
  EXPECT_EQ(version.output, app::versionLine() + "\n");
  EXPECT_EQ(app::versionLine().rfind("tamblor ", 0), 0u);
}

// An XDG_DATA_HOME that is set but empty counts as unset, and the folder then falls back to
// .local/share under HOME.
TEST(CommandLine, DefaultDataFolderFollowsXdgDataHome) {
  struct Row {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  const Row rows[] = {
      {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/tamblor"},
      {"XDG_DATA_HOME empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tamblor"},
      {"XDG_DATA_HOME unset", {{"HOME", "/home/p"}}, "/home/p/.local/share/tamblor"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(app::defaultDataDir(fakeEnvironment(row.env)), row.expected);
    // The same environment goes through a full parse without --data-dir, so the option's default
    // cannot drift from defaultDataDir.
    EXPECT_EQ(app::parseCommandLine({"--frames", "1"}, fakeEnvironment(row.env)).options.dataDir, row.expected);
  }
}

// What the command line can only know once the program starts: parts not in this build, scenes.
TEST(CommandLine, RunRefusesWhatThisBuildCannotDo) {
  TempDir dir;
  // The hooks are global to the test program, so what was there before is kept for the tests that
  // follow.
  const app::Hooks saved = app::hooks();
  // With the hooks reset to their defaults, neither a bot nor screenshots are on offer, and that
  // is what the first two rows rely on.
  app::hooks() = {};
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  const Row rows[] = {
      {"no bot yet", {"--headless", "--autoplay"}, "tamblor: --autoplay: not available yet"},
      {"no screenshots yet", {"--headless", "--frames", "1", "--screenshot", "x.png"}, "tamblor: --screenshot: not available yet"},
      {"no such scene", {"--headless", "--frames", "1", "--scene", "97"}, "tamblor: no scene 97"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    // Without this the run would fall back on the default data folder, which belongs to the user.
    args.insert(args.end(), {"--data-dir", dir.path.string()});
    const app::CommandLine cl = app::parseCommandLine(args);
    // Parsing has to accept these arguments; the refusal under test comes from app::run.
    ASSERT_FALSE(cl.exitNow) << cl.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(cl.options, out, err), app::kExitUsage);
    // The whole of err is compared, so a second message or a missing line end fails as well.
    EXPECT_EQ(err.str(), std::string(row.says) + "\n");
    EXPECT_EQ(out.str(), "");
  }
  app::hooks() = saved;
}

// No display and no --headless: one clear line and status 1, before the run leaves any trace.
TEST(CommandLine, AWindowNobodyCanSeeIsRefused) {
  TempDir dir;
  const app::Hooks saved = app::hooks();
  app::hooks().windowedLoop = [](eng::Engine&, const app::Options&, app::ScriptPlayer*, const app::BotStep&,
                                  app::FrameTimes*) {
    ADD_FAILURE() << "the window opened";
    return app::kExitOk;
  };
  // The reason contains a line break on purpose: the expected output below shows it written out as
  // \n, which keeps the message on one line.
  app::hooks().displayProblem = [] { return std::string("no display to open a window on\n(none set)"); };
  const app::CommandLine cl = app::parseCommandLine({"--frames", "5", "--data-dir", dir.path.string()});
  ASSERT_FALSE(cl.exitNow) << cl.error;
  std::ostringstream out, err;
  EXPECT_EQ(app::run(cl.options, out, err), app::kExitFailure);
  EXPECT_EQ(err.str(), "tamblor: no display to open a window on\\n(none set)\n");
  // No settings file in the folder shows that the run stopped before it opened the player's save.
  EXPECT_FALSE(fs::exists(dir.path / "settings.db"));

  // --headless needs no display at all.
  const app::CommandLine headless = app::parseCommandLine({"--headless", "--frames", "2", "--data-dir", dir.path.string()});
  std::ostringstream out2, err2;
  // The display hook still reports its problem at this point, so success means a headless run does
  // not let it stop the program.
  EXPECT_EQ(app::run(headless.options, out2, err2), app::kExitOk) << err2.str();
  app::hooks() = saved;
}

// A run whose progress cannot reach the disk plays on, says why in one line as it happens, and
// does not end as a success; a damaged save that was replaced saves again and does.
TEST(CommandLine, ARunThatCouldNotSaveSaysSoAndEndsWithStatus1) {
  TempDir dir;
  // A plain file sits where the first row wants its data folder, so no settings can be kept there.
  std::ofstream(dir.path / "file") << "not a folder";
  fs::create_directories(dir.path / "damaged");
  // 4096 bytes of 'x' give a settings file that exists and can be read but is no database.
  std::ofstream(dir.path / "damaged" / "settings.db") << std::string(4096, 'x');
  struct Row {
    const char* name;
    fs::path dataDir;
    int status;
    const char* says;
  };
  // The statuses differ because the first run has nowhere to save at all, while the second
  // replaces the bad file and can save from then on.
  const Row rows[] = {
      {"the data folder is a file", dir.path / "file", app::kExitFailure, "tamblor: cannot use the data folder"},
      {"a damaged save", dir.path / "damaged", app::kExitOk, "settings.db is unusable (not a database)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const app::CommandLine cl = app::parseCommandLine({"--headless", "--frames", "3", "--data-dir", row.dataDir.string()});
    ASSERT_FALSE(cl.exitNow) << cl.error;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(cl.options, out, err), row.status);
    // The final line end is cut off before the check, so what remains must hold no other. With
    // empty output, size() - 1 wraps round to the largest value, substr returns an empty string,
    // and isOneLine rejects it.
    EXPECT_TRUE(isOneLine(err.str().substr(0, err.str().size() - 1))) << err.str();
    EXPECT_NE(err.str().find(row.says), std::string::npos) << err.str();
  }
}

}  // namespace
