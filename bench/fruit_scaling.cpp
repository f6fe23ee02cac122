// The fruit workload at any load: COPIES copies of its x10 level side by side in one world, each
// with its own container, knife, jug, spawner and template, a screen width (1080 px) apart so
// that no copy reaches another. The rules are fruit_workload's (bench/FruitLevel.h); one copy plays
// exactly its x10 run, so the counts of `fruit_scaling 1 36000 0` are those of bench/README.md's
// table, and every copy's counts are the same as the first's (the run says when they are not).
//
// What it measures is the cost of a live fruit: the frame's whole cost (every phase, the
// workload's own components included) over the fruit alive in it, summed over the measured
// frames. An engine whose cost per object stays flat gives the same figure at 1 and 30 copies.
// The first WARMUP frames fill the screen and are not measured. Run natively it prints
// microseconds; under callgrind with --collect-atstart=no only the measured frames are counted,
// so the instructions callgrind reports over `live_fruit_frames` is the figure per live fruit
// (see bench/README.md).
//
//   fruit_scaling COPIES [FRAMES [WARMUP]]   FRAMES: 3600 measured, WARMUP: 600
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/FruitLevel.h"

namespace {

using fruit::kCopyWidthPx;
using fruit::Tally;

int usage() {
  std::fprintf(stderr, "usage: fruit_scaling COPIES [FRAMES [WARMUP]]\n");
  return 2;
}

bool parse(const char* text, long& out, long least) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && !*end && out >= least;
}

}  // namespace

int main(int argc, char** argv) {
  long copies = 0, frames = 3600, warmup = 600;
  if (argc < 2 || argc > 4 || !parse(argv[1], copies, 1) || (argc > 2 && !parse(argv[2], frames, 1)) ||
      (argc > 3 && !parse(argv[3], warmup, 0)))
    return usage();

  std::vector<Tally> tallies(static_cast<size_t>(copies));
  eng::Engine engine;
  engine.settings.openInMemory();
  engine.physics.setGravity({0.f, 0.f});
  engine.time.fixedDeltaTime = 1.0 / 60.0;
  engine.world.beginBuild();
  for (long k = 0; k < copies; ++k) fruit::buildLevel(engine.world, kCopyWidthPx * float(k), fruit::kScalingSpawnPeriod, tallies[size_t(k)]);
  engine.world.endBuild();

  eng::FrameInput in;
  in.dt = 1.0 / 60.0;
  for (long f = 0; f < warmup; ++f) engine.tick(in);

  // Live fruit are counted after each frame, when its spawns and destructions are done.
  auto liveFruit = [&] {
    long n = 0;
    for (const Tally& t : tallies) n += t.liveFruit;
    return n;
  };
  long liveFruitFrames = 0;
  CALLGRIND_TOGGLE_COLLECT;
  const auto t0 = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    engine.tick(in);
    liveFruitFrames += liveFruit();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  CALLGRIND_TOGGLE_COLLECT;

  const Tally& first = tallies.front();
  const bool same = std::all_of(tallies.begin(), tallies.end(), [&](const Tally& t) { return t == first; });
  std::printf(
      "RESULT {\"copies\": %ld, \"frames\": %ld, \"warmup\": %ld, \"spawned\": %ld, \"cut\": %ld, \"expired\": %ld, "
      "\"halves_jug\": %ld, \"halves_timeout\": %ld, \"live_fruit_end\": %ld, \"peak_live_fruit\": %ld, "
      "\"peak_live_halves\": %ld, \"copies_alike\": %s, \"live_fruit_frames\": %ld, \"wall_s\": %.6f, "
      "\"us_per_live_fruit_frame\": %.5f}\n",
      copies, frames, warmup, first.spawned, first.cut, first.expired, first.halvesJug, first.halvesTimeout,
      first.liveFruit, first.peakFruit, first.peakHalves, same ? "true" : "false", liveFruitFrames, wall,
      wall * 1e6 / double(std::max(liveFruitFrames, 1L)));
  return same ? 0 : 1;
}
