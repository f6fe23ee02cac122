/*
 * Checks that a run written down by the recorder plays back exactly, and that a script line or a
 * recording path unfit for that is refused with a clear message. The main test drives an engine
 * with made-up frames while the recorder writes them to a file, then lets a script player feed
 * that file to a fresh engine, and compares text descriptions of both runs. Order matters there: a
 * frame passes through the recorder or the player before the engine ticks, and the set-up of frame
 * 0 is applied before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Record.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// Compares bytes because == would call 0 and -0 equal and a NaN different from itself.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Binary mode keeps line endings as they were written. A file that cannot be opened gives an empty
// string, which then fails the searches for text that must be there.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordedScript, FrameStepsAreCheckedLikeTheRest) {
  struct Row {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Row rows[] = {
      {"a frame needs its number", "f tap 0.5 0.5", "script s.txt:1: 'f' is not a time"},
      {"a negative frame", "f-2 up", "script s.txt:1: 'f-2' is not a frame"},
      {"frame 0 holds no input", "f0 down 0.5 0.5", "script s.txt:1: frame 0 is the set-up"},
      {"the seed is set-up", "f3 seed 42", "script s.txt:1: seed is set-up"},
      {"the clock is set-up", "0 clock 2024-03-01T09:30:00", "script s.txt:1: clock is set-up"},
      {"a frame's length needs a frame", "1 dt 0.02", "script s.txt:1: dt goes with a frame"},
      {"a zero-length frame", "f2 dt 0", "script s.txt:1: dt needs the frame's length"},
      {"an endless frame", "f2 dt 1e300", "script s.txt:1: dt needs the frame's length"},
      {"a screen without height", "f2 screen 540", "script s.txt:1: screen needs a width and a height"},
      {"an empty screen", "f0 screen 0 960", "script s.txt:1: screen needs a width and a height"},
      {"a seed that is not a number", "f0 seed -1", "script s.txt:1: seed needs one whole number"},
      {"a date that does not exist", "f0 clock 2024-02-30T10:00:00", "script s.txt:1: clock needs a date"},
      {"a second seed", "f0 seed 1\nf0 seed 2", "script s.txt:2: a second seed at frame 0"},
      {"a finger out of range", "f4 down 0.5 0.5 finger 10", "script s.txt:1: down: finger '10' is not 0 to 9"},
      {"a point far off any screen", "f4 move 2000 0.5", "script s.txt:1: move: X 2000 is far off the screen"},
      {"typed steps keep to the viewport", "4 move 1.5 0.5", "script s.txt:1: move: X 1.5 is outside 0..1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      app::parseScript(row.text, "s.txt");
      ADD_FAILURE() << "parsed";
    } catch (const app::ScriptError& e) {
      // rfind from position 0 can match only at the very start, so 0 means the message begins with
      // the expected text. What follows that prefix is left open.
      EXPECT_EQ(std::string(e.what()).rfind(row.expected, 0), 0u) << e.what();
    }
  }
}

// The three f0 lines fill setUp and add no steps. The same screen command at frame 1 is a step
// like dt and up, which makes three steps in all.
TEST(RecordedScript, FrameZeroSetsTheRunUp) {
  const app::Script s = app::parseScript(
      "f0 seed 18446744073709551615\nf0 clock 2024-03-01T09:30:00\nf0 screen 1080 1920\n"
      "f1 screen 540 960\nf1 dt 0.25\nf2 up\n",
      "s.txt");
  // Stops the test when a value is absent, since the lines below dereference all three.
  ASSERT_TRUE(s.setUp.seed && s.setUp.clock && s.setUp.screen);
  // This is 2^64 - 1, the largest 64-bit unsigned value; reading it through a signed integer or a
  // double would change it.
  EXPECT_EQ(*s.setUp.seed, 18446744073709551615u);
  EXPECT_EQ(s.setUp.clock->hour, 9);
  EXPECT_EQ(*s.setUp.screen, glm::ivec2(1080, 1920));
  EXPECT_EQ(s.steps.size(), 3u) << "frame 0 is no frame of play";
}

// Any pixel a window can report, inside the game area or in its letterbox, comes back to the bit
// from its written viewport fraction: a float fraction could not carry it.
TEST(Recorder, CoordinatesComeBackToTheSamePixel) {
  // The fixed seed gives the same pixels on every run, so a failure can be repeated.
  std::mt19937 gen(7);
  for (const int side : {540, 506, 900, 960, 1080, 1920, 1367, 1}) {
    SCOPED_TRACE(side);
    // For a side of 1000 this would span -300 to 1300, so both the game area and the space outside
    // it are drawn from.
    std::uniform_real_distribution<float> anywhere(-0.3f * float(side), 1.3f * float(side));
    int misses = 0;
    for (int i = 0; i < 20000; ++i) {
      float px = anywhere(gen);
      // Every fourth value is rounded, then moved by 0, 0.5 or 1: i = 4 adds 0.5, i = 8 adds 1 and
      // i = 12 adds 0.
      if (i % 4 == 0) px = std::round(px) + 0.5f * float(i % 3);  // whole and half pixels, as mice give
      // The step is written with a frame number because a step with a typed time refuses X outside
      // 0..1, which many of these values are.
      const app::Script s = app::parseScript("f1 move " + app::Recorder::coordinate(px, side) + " 0", "s.txt");
      const float back = app::viewportToPixels(s.steps[0].exact, side, 1).x;
      // Each mismatch is counted, but only the first four of a side are reported, so a broken
      // conversion does not print thousands of lines.
      if (!sameBits(back, px) && ++misses < 5) ADD_FAILURE() << px << " came back as " << back;
    }
  }
}

struct Frame {
  double dt;
  glm::ivec2 screen;
  std::vector<eng::PointerEvent> pointer;
  std::vector<eng::KeyEvent> keys;
};

// Turns a frame into one line so that two runs can be compared as strings. 17 significant digits
// are enough to tell any two different doubles apart, so a length that is off by its last bit
// still shows. The screen size comes in separately because the callers keep it outside the input.
std::string describe(const eng::FrameInput& in, glm::ivec2 screen) {
  std::ostringstream s;
  s.precision(17);
  s << "dt " << in.dt << " screen " << screen.x << "x" << screen.y;
  for (const auto& p : in.pointer)
    s << " | " << int(p.type) << " " << p.position.x << "," << p.position.y << " finger " << p.fingerId
      << (p.isMouse ? " mouse" : " touch");
  for (const auto& k : in.keys) s << " | key " << int(k.key) << (k.down ? " down" : " up");
  return s.str();
}

// What a window hands the engine, frame by frame, is what the replay hands it: lengths, screen
// sizes, mouse and touch events with their fingers, keys. The frame after the run's end is dropped.
TEST(Recorder, AReplayFeedsEveryFrameWhatTheRecordingSaw) {
  using T = eng::PointerEvent::Type;
  // The frames mix what could get lost: uneven lengths up to an hour, sizes that change or stay,
  // points outside the screen, a mouse and a touch in one frame, and keys held across frames.
  const std::vector<Frame> frames = {
      {1.0 / 60.0, {1080, 1920}, {}, {}},
      {0.0184719, {540, 960}, {{T::Down, {270.25f, 480.5f}, 0, true}}, {{eng::Key::Space, true}}},
      {0.0333, {540, 960}, {{T::Move, {-12.75f, 1000.125f}, 0, true}, {T::Down, {10.f, 20.f}, 1, false}}, {}},
      {3600.5,
       {506, 900},
       {{T::Up, {-12.75f, 999.f}, 0, true}, {T::Up, {11.f, 21.f}, 1, false}},
       {{eng::Key::Space, false}, {eng::Key::Escape, true}}},
      {1.0 / 60.0, {506, 900}, {{T::Down, {1.f, 1.f}, 0, false}}, {{eng::Key::Escape, false}, {eng::Key::R, true}}},
  };
  const fs::path file = fs::path(testing::TempDir()) / "recorder_test.rec";
  std::vector<std::string> seen;
  {
    eng::Engine engine;
    engine.settings.openInMemory();
    app::Recorder rec(file.string());
    rec.begin(99, eng::LocalDateTime{2024, 3, 1, 9, 30, 0}, {engine.screenWidth, engine.screenHeight});
    for (const Frame& f : frames) {
      // The size is set before the recorder sees the frame, as the recorder is handed the engine
      // along with the input.
      engine.screenWidth = f.screen.x;
      engine.screenHeight = f.screen.y;
      eng::FrameInput in;
      in.dt = f.dt;
      in.pointer = f.pointer;
      in.keys = f.keys;
      rec.frame(engine, in);
      seen.push_back(describe(in, f.screen));
      engine.tick(in);
    }
    // The runner asked for one more frame and then stopped before running it.
    eng::FrameInput unrun;
    unrun.keys = {{eng::Key::R, false}};
    rec.frame(engine, unrun);
    // Five frames were ticked but six were recorded, so the engine's frame count tells the
    // recorder that the sixth never ran.
    rec.finish(engine.frame());
  }
  // The block above has ended, so the recorder is gone before its file is read.
  const std::string text = readAll(file);
  EXPECT_NE(text.find("f0 seed 99\nf0 clock 2024-03-01T09:30:00\nf0 screen 1080 1920\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("f6 "), std::string::npos) << "the frame that never ran is not in it:\n" << text;
  // The quit belongs to the last frame that ran, so the replay stops after five frames as well.
  EXPECT_NE(text.find("\nf5 quit\n"), std::string::npos) << text;

  eng::Engine engine;
  engine.settings.openInMemory();
  app::Script script = app::loadScript(file.string());
  ASSERT_TRUE(script.setUp.screen);
  // The size is taken from the set-up here, before the script is moved into the player.
  engine.screenWidth = script.setUp.screen->x;
  engine.screenHeight = script.setUp.screen->y;
  app::ScriptPlayer player(std::move(script));
  std::vector<std::string> replayed;
  while (!player.quitRequested()) {
    eng::FrameInput in;
    // Only a starting value: a recorded frame length has to replace it during feed, or the
    // descriptions would differ.
    in.dt = app::kFrameSeconds;
    player.feed(engine.time.unscaledTime + in.dt, in);
    // Read after feed and before the tick, the point by which this frame's screen steps must have
    // taken effect.
    replayed.push_back(describe(in, {engine.screenWidth, engine.screenHeight}));
    engine.tick(in);
  }
  EXPECT_EQ(replayed, seen);
}

// The recording's file is checked before the run, so a game is never played only to be lost.
TEST(Recorder, ABadRecordingPathStopsTheRunBeforeItStarts) {
  const fs::path dir = fs::path(testing::TempDir()) / "record_cli";
  fs::create_directories(dir);
  const std::string script = (dir / "play.txt").string();
  // The temporary stream closes at the end of this statement, so the script is on disk before a
  // command line names it.
  std::ofstream(script) << "0 quit\n";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
  };
  // The third row shows that an option is not taken as a value. The last spells the script's path
  // with an extra "." so that comparing the two paths as plain text would not notice they are one
  // file.
  const Row rows[] = {
      {"no such folder", {"--record", (dir / "missing" / "a.rec").string()}, "--record: cannot write"},
      {"a folder", {"--record", dir.string()}, "is a folder, not a file"},
      {"no value", {"--record", "--headless"}, "--record needs a value"},
      {"over the script being played",
       {"--script", script, "--record", (dir / "." / "play.txt").string()},
       "is the --script being played"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // These arguments are shared by all rows, so the --record part is what makes each one fail.
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const app::CommandLine cl = app::parseCommandLine(args);
    // Must hold before the exit code is dereferenced below.
    ASSERT_TRUE(cl.exitNow);
    EXPECT_EQ(*cl.exitNow, app::kExitUsage);
    EXPECT_NE(cl.error.find(row.expected), std::string::npos) << cl.error;
  }
}

}  // namespace
