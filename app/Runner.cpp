#include "app/Runner.h"

#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "app/Bot.h"
#include "app/Dump.h"
#include "app/HeapReserve.h"
#include "app/Record.h"
#include "app/FrameTimes.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

// Outside checks count lines on standard error: whatever a library or a file name put in a
// message stays on one, shown escaped.
std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return eng::printableLine(text);
}

uint64_t seedFromClock() {
  const auto ticks = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  return ticks ^ (uint64_t(std::random_device{}()) << 32);
}

// Where a seed and the wall clock's start came from, for the log.
struct Origins {
  const char* seed = "";
  const char* clock = "";
};

void setUp(eng::Engine& engine, const Options& o, const Origins& origins, const std::optional<glm::ivec2>& screen,
           Recorder* recorder, const std::function<void(const std::string&)>& say) {
  // The copy starts first so it holds every line of the run, the store's included.
  if (!o.logPath.empty() && !engine.log.copyTo(o.logPath)) throw UsageError("--log: cannot write " + o.logPath);

  const uint64_t seed = o.seed ? *o.seed : seedFromClock();
  engine.random.reseed(seed);
  engine.log.line("seed " + std::to_string(seed) + (o.seed ? origins.seed : " (from the clock; --seed replays this run)"));

  // Sound samples are made only once a device listens, so a run without one never makes them.
  engine.audio.deferSamples = true;
  scenes::registerScenes(engine);
  // A build without the game's scenes still has somewhere to start: an empty scene 0.
  if (!engine.scenes.has(0)) engine.scenes.add(0, [] {});
  // Before the store opens: a refused command line leaves no trace in the data folder.
  if (!engine.scenes.has(o.scene)) throw UsageError("no scene " + std::to_string(o.scene));

  // Whatever keeps progress from the disk, at open or later in the run, is one line for whoever
  // started the game as well as a notice for the player; the store keeps playing from memory.
  engine.settings.onProblem([say](const eng::SaveProblem& p) { say("tamblor: " + p.detail); });
  engine.settings.open(o.dataDir, [&log = engine.log](const std::string& line) { log.line(line); });

  if (o.wallClockStart) {
    engine.platform.setWallClockStart(eng::toEpochMillis(*o.wallClockStart));
    if (*origins.clock) engine.log.line(std::string("wall clock set") + origins.clock);
  } else if (recorder) {
    // A recorded game runs its clock from the moment it started, as --wall-clock would: the
    // replay, a minute or a year later, then sees the same dates.
    engine.platform.setWallClockStart(eng::toEpochMillis(engine.platform.now(0)));
  }
  if (screen) {
    engine.screenWidth = screen->x;
    engine.screenHeight = screen->y;
  }
  if (recorder) recorder->begin(seed, engine.platform.now(0), {engine.screenWidth, engine.screenHeight});

  // The scene's builder may read settings, the clock and the screen, so it runs once all are set.
  engine.scenes.loadNow(o.scene);
}

// The frame's last look at its input before it runs: the bot adds its own, then the recorder
// writes the whole of it down. False ends the run before the frame, as the bot's own false does.
BotStep recording(BotStep bot, Recorder& recorder) {
  return [bot = std::move(bot), &recorder](eng::Engine& engine, eng::FrameInput& in) {
    const bool more = !bot || bot(engine, in);
    recorder.frame(engine, in);
    return more;
  };
}

void printSummary(std::ostream& out, const eng::Engine& engine) {
  out << "ran " << engine.time.frameCount << " frames (" << engine.time.unscaledTime << " s) of scene "
      << engine.scenes.activeIndex() << " headless\n";
  const auto& lines = engine.log.lines();
  constexpr size_t kShown = 5;
  if (lines.empty()) {
    out << "the log is empty\n";
    return;
  }
  out << "last lines of the log:\n";
  for (size_t i = lines.size() > kShown ? lines.size() - kShown : 0; i < lines.size(); ++i)
    out << "  " << lines[i] << '\n';
}

}  // namespace

Hooks& hooks() {
  // The bot needs nothing but the engine, so every build has it; the window's hooks come from the
  // front end that main() installs.
  static Hooks h = [] {
    Hooks built;
    built.bot = makeBot;
    return built;
  }();
  return h;
}

bool stopDue(const eng::Engine& engine, const Options& o) {
  if (o.frames && int64_t(engine.time.frameCount) >= *o.frames) return true;
  // Sixty additions of 1/60 may fall a hair short of 1.
  if (o.seconds && engine.time.unscaledTime + 1e-9 >= *o.seconds) return true;
  return false;
}

void runHeadless(eng::Engine& engine, const Options& o, ScriptPlayer* player, const BotStep& bot,
                 FrameTimes* times) {
  using Clock = std::chrono::steady_clock;
  while (!stopDue(engine, o)) {
    eng::FrameInput in;
    in.dt = kFrameSeconds;
    if (player) player->feed(engine.time.unscaledTime + in.dt, in);
    if (bot && !bot(engine, in)) break;
    const Clock::time_point before = Clock::now();
    engine.tick(in);
    if (times) {
      FrameCost cost;
      cost.tickMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      times->frame(cost);
    }
    if ((player && player->quitRequested()) || engine.platform.quitRequested()) break;
  }
}

int run(const Options& given, std::ostream& out, std::ostream& err) {
  const std::function<void(const std::string&)> say = [&err](const std::string& line) {
    err << oneLine(line) << std::endl;
  };
  try {
    Hooks& h = hooks();
    if (given.autoplay && !h.bot) {
      say("tamblor: --autoplay: not available yet");
      return kExitUsage;
    }
    if (!given.screenshotPath.empty() && !h.screenshot) {
      say("tamblor: --screenshot: not available yet");
      return kExitUsage;
    }

    Options o = given;
    const bool windowed = !o.headless && h.windowedLoop;
    // Before anything else: a window nobody can see would play on unseen, and with no stop
    // option for ever.
    if (windowed && h.displayProblem)
      if (const std::string problem = h.displayProblem(); !problem.empty()) {
        say("tamblor: " + problem);
        return kExitFailure;
      }
    const bool fallback = !o.headless && !windowed;
    if (fallback && !o.hasStopCondition()) o.seconds = kFallbackSeconds;

    std::optional<ScriptPlayer> player;
    Origins origins;
    std::optional<glm::ivec2> screen;
    if (!o.scriptPath.empty()) {
      Script script = loadScript(o.scriptPath);
      // A recorded game brings what it was set up with; the command line's own choice wins.
      if (!o.seed && script.setUp.seed) {
        o.seed = script.setUp.seed;
        origins.seed = " (from the script)";
      }
      if (!o.wallClockStart && script.setUp.clock) {
        o.wallClockStart = script.setUp.clock;
        origins.clock = " from the script";
      }
      screen = script.setUp.screen;
      // A headless run has to end by itself: a script that never quits needs another stop.
      if (o.headless && !script.hasQuit() && !o.frames && !o.seconds && !o.autoplay) {
        say("tamblor: " + o.scriptPath + " never quits: a headless run needs --frames, --seconds, --autoplay or a "
            "quit step");
        return kExitUsage;
      }
      player.emplace(std::move(script));
    }

    // Opened before the store, so a recording that cannot be written leaves the save untouched.
    std::optional<Recorder> recorder;
    if (!o.recordPath.empty()) recorder.emplace(o.recordPath);

    eng::Engine engine;
    setUp(engine, o, origins, screen, recorder ? &*recorder : nullptr, say);
    // A scene of the game takes about 1.2 MB to build, and play until a load takes some of the
    // room too: 4 MB measured faster at the load than 2 MB, at about 1 ms more at start-up.
    reserveHeap(4u << 20);
    // Only now: a bad script or scene is the one line a failed start prints.
    if (fallback) say("tamblor: no window support in this build; running headless");
    BotStep bot = o.autoplay ? h.bot(engine, o.levels, out) : BotStep{};
    if (recorder) bot = recording(std::move(bot), *recorder);
    std::optional<FrameTimes> times;
    if (!o.frameTimesPath.empty())
      times.emplace(o.frameTimesPath, windowed ? FrameTimes::Mode::Windowed : FrameTimes::Mode::Headless);
    FrameTimes* timesOrNone = times ? &*times : nullptr;

    int status = kExitOk;
    try {
      if (windowed) status = h.windowedLoop(engine, o, player ? &*player : nullptr, bot, timesOrNone);
      else runHeadless(engine, o, player ? &*player : nullptr, bot, timesOrNone);
    } catch (const ScriptError& e) {
      // The state the step met is what explains it: the dump is still written, best effort.
      engine.log.line(e.what());
      say(e.what());
      if (recorder) {
        try {
          recorder->finish(engine.frame());
        } catch (const std::exception&) {
        }
      }
      engine.settings.flush();
      if (!o.dumpPath.empty()) {
        try {
          writeDump(engine, o.dumpPath);
        } catch (const std::exception&) {
        }
      }
      return kExitScript;
    }

    if (recorder) recorder->finish(engine.frame());
    engine.settings.flush();
    if (!o.dumpPath.empty()) writeDump(engine, o.dumpPath);
    if (!o.screenshotPath.empty())
      if (const std::string problem = h.screenshot(engine, o.screenshotPath); !problem.empty())
        throw std::runtime_error(problem);
    // Last of the outputs: frame times that did not reach the disk must not cost the dump.
    if (times) times->close();
    if (fallback) printSummary(out, engine);
    // The game went on, but a run whose progress did not reach the disk did not succeed; the
    // line that said why was printed when it happened.
    if (status == kExitOk && !engine.settings.saved()) status = kExitFailure;
    return status;
  } catch (const UsageError& e) {
    say(std::string("tamblor: ") + e.what());
    return kExitUsage;
  } catch (const ScriptError& e) {
    say(e.what());
    return kExitScript;
  } catch (const std::exception& e) {
    say(std::string("tamblor: ") + e.what());
    return kExitFailure;
  } catch (...) {
    say("tamblor: stopped by an unexpected error");
    return kExitFailure;
  }
}

int run(const Options& options) { return run(options, std::cout, std::cerr); }

}  // namespace app
