// The fruit workload: a busy level reduced to what the engine does for it (bench/FruitLevel.h), so
// that its speed can be compared with the same workload written for another engine. The run prints
// one line with the counts (a check that the rules were followed: they are fixed for a given
// variant and frame count) and the speed.
//
//   fruit_workload VARIANT [FRAMES]   VARIANT: idle, base, x10, x10p50; FRAMES: 36000
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/FruitLevel.h"

namespace {

using fruit::Tally;

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int usage() {
  std::fprintf(stderr, "usage: fruit_workload idle|base|x10|x10p50 [FRAMES]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  const std::string_view variant = argv[1];
  int period;
  double fixedStep = 1.0 / 60.0;
  if (variant == "idle") {
    period = 0;
  } else if (variant == "base") {
    period = 60;
  } else if (variant == "x10") {
    period = 6;
  } else if (variant == "x10p50") {
    period = 6;
    fixedStep = 0.02;  // the engine's own step: 5 steps in 6 frames
  } else {
    return usage();
  }
  long frames = 36000;
  if (argc == 3) {
    char* end = nullptr;
    frames = std::strtol(argv[2], &end, 10);
    if (!end || *end || frames <= 0) return usage();
  }

  Tally tally;
  eng::Engine engine;
  engine.settings.openInMemory();
  engine.physics.setGravity({0.f, 0.f});
  engine.time.fixedDeltaTime = fixedStep;
  engine.world.beginBuild();
  fruit::buildLevel(engine.world, 0.f, period, tally);
  engine.world.endBuild();

  eng::FrameInput in;
  in.dt = 1.0 / 60.0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) engine.tick(in);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::printf(
      "RESULT {\"variant\": \"%s\", \"frames\": %ld, \"spawned\": %ld, \"cut\": %ld, \"expired\": %ld, "
      "\"halves_jug\": %ld, \"halves_timeout\": %ld, \"live_fruit_end\": %ld, \"peak_live_fruit\": %ld, "
      "\"peak_live_halves\": %ld, \"wall_s\": %.6f, \"frames_per_s\": %.1f}\n",
      std::string(variant).c_str(), frames, tally.spawned, tally.cut, tally.expired, tally.halvesJug,
      tally.halvesTimeout, tally.liveFruit, tally.peakFruit, tally.peakHalves, wall, double(frames) / wall);
  std::fprintf(stderr, "peak RSS %ld kB, %.2f us a frame\n", peakRssKb(), wall * 1e6 / double(frames));
  return 0;
}
