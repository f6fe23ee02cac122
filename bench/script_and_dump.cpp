// Long inputs and big outputs: what a long input script costs a frame, and what the state dump
// costs against the number of stored keys. Both once grew faster than their input (every frame
// walked every step not yet run; every key of the dump was looked up among those before it), so
// these two numbers are kept where they can be measured again.
//
//   script_and_dump script LINES [SECONDS]   the main scene, a returning player, SECONDS (600) of
//                                            play fed by a script of LINES drag steps spread evenly
//   script_and_dump dump KEYS                the main scene with KEYS more stored keys, one dump
//
// Each prints one RESULT line. `feed_s` is the time spent in the script player alone, `wall_s`
// the whole frame loop; `make_s` builds the dump, `write_s` serialises and writes it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Dump.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void returningPlayer(eng::Engine& engine) {
  engine.settings.openInMemory();
  engine.random.reseed(5);
  engine.settings.setFloat("versionControl", 1.2f);
  engine.settings.setInt("privacyPolicy", 1);
  engine.settings.setInt("tutMode", 0);
  scenes::registerScenes(engine);
  engine.scenes.loadNow(0);
}

// Drags across the lower half of the screen, four steps each, the first a press that also starts
// the level: the kind of script a recorded session leaves, only longer.
std::string dragScript(long lines, double seconds) {
  static constexpr std::string_view kDrag[] = {"down 0.5 0.3", "move 0.2 0.3", "move 0.8 0.3", "up"};
  std::string text;
  text.reserve(size_t(lines) * 24);
  char at[32];
  for (long i = 0; i < lines; ++i) {
    std::snprintf(at, sizeof at, "%.6f ", seconds * double(i) / double(lines));
    text += at;
    text += kDrag[i % 4];
    text += '\n';
  }
  return text;
}

int script(long lines, double seconds) {
  eng::Engine engine;
  returningPlayer(engine);
  app::ScriptPlayer player(app::parseScript(dragScript(lines, seconds), "bench.script"));
  double feed = 0;
  long frames = 0;
  const auto t0 = Clock::now();
  while (engine.time.unscaledTime + 1e-9 < seconds) {
    eng::FrameInput in;
    in.dt = app::kFrameSeconds;
    const auto f0 = Clock::now();
    player.feed(engine.time.unscaledTime + in.dt, in);
    feed += since(f0);
    engine.tick(in);
    ++frames;
  }
  const double wall = since(t0);
  std::printf("RESULT {\"case\": \"script\", \"lines\": %ld, \"frames\": %ld, \"feed_s\": %.4f, \"wall_s\": %.3f, "
              "\"feed_us_per_frame\": %.3f}\n",
              lines, frames, feed, wall, feed / double(frames) * 1e6);
  return 0;
}

int dump(long keys) {
  eng::Engine engine;
  returningPlayer(engine);
  for (long i = 0; i < keys; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0: engine.settings.setInt("bulk" + n, int(i)); break;
      case 1: engine.settings.setFloat("bulk" + n, float(i) / 7.f); break;
      default: engine.settings.setString("bulk" + n, n); break;
    }
  }
  eng::FrameInput in;
  in.dt = app::kFrameSeconds;
  engine.tick(in);

  auto t0 = Clock::now();
  const app::Json built = app::makeDump(engine);
  const double make = since(t0);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "script_and_dump.json";
  t0 = Clock::now();
  app::writeDump(engine, file.string());
  const double write = since(t0);
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  std::filesystem::remove(file, ec);
  std::printf("RESULT {\"case\": \"dump\", \"keys\": %ld, \"prefs\": %zu, \"make_s\": %.4f, \"write_s\": %.4f, "
              "\"bytes\": %ju}\n",
              keys, built["prefs"].size(), make, write, uintmax_t(bytes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  const long n = argc > 2 ? std::atol(argv[2]) : 0;
  if (what == "script" && n > 0) return script(n, argc > 3 ? std::atof(argv[3]) : 600.0);
  if (what == "dump" && n >= 0 && argc > 2) return dump(n);
  std::fprintf(stderr, "usage: script_and_dump script LINES [SECONDS] | dump KEYS\n");
  return 2;
}
