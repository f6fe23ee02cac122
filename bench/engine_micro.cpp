// Costs of the engine core against the frame budget, on the release preset:
// - a frame of 1,000 objects with one updating component each: under 50 ns per component update
//   (the whole frame, every phase, divided by the components);
// - 10,000 pending delayed calls, scheduled and then fired over the frames that follow: under
//   200 ns per call (the frames' own cost, measured empty, taken off).
// Plain main: each figure is the median of several rounds, so one slow round (another process,
// a page fault) does not decide it. Exits 1 when a budget is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Spinner : eng::ComponentOf<Spinner> {
  float angle = 0;
  void update() override { angle += 0.5f; }
};

struct Caller : eng::ComponentOf<Caller> {
  int hits = 0;
  void hit() { ++hits; }
  std::span<const eng::Operation> operations() const override {
    static constexpr eng::Operation ops[] = {eng::op<&Caller::hit>("hit")};
    return ops;
  }
};

struct Bench {
  eng::Engine engine;
  eng::FrameInput in;
  Bench() { engine.settings.openInMemory(); }
  void tick(int n) {
    for (int i = 0; i < n; ++i) engine.tick(in);
  }
};

// ns per component update, the whole frame included.
double frameRound(int objects, int frames) {
  Bench b;
  for (int i = 0; i < objects; ++i) b.engine.world.create("spinner " + std::to_string(i)).add<Spinner>();
  b.tick(100);  // lists built, starts done, caches warm
  const auto t0 = Clock::now();
  b.tick(frames);
  return nsSince(t0) / (double(frames) * objects);
}

// ns per delayed call, scheduled and fired. The calls are spread over a second of game time on
// 100 components, so they come due over 60 frames, as a busy scene's would. A first batch runs
// untimed: a running game's scheduler has grown its storage long before, so the timed batch
// measures the steady state, not the first allocations.
double callRound(int calls, double* emptyFrameNs) {
  Bench b;
  std::vector<Caller*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(&b.engine.world.create("caller " + std::to_string(i)).add<Caller>());
  constexpr int kFrames = 62;  // one second and a little: every call has come due
  auto schedule = [&] {
    for (int i = 0; i < calls; ++i) owners[size_t(i) % owners.size()]->invoke("hit", double(i % 997) / 997.0);
  };
  schedule();
  b.tick(kFrames);

  auto t0 = Clock::now();
  b.tick(kFrames);
  const double empty = nsSince(t0);
  *emptyFrameNs = empty / kFrames;

  t0 = Clock::now();
  schedule();
  b.tick(kFrames);
  const double total = nsSince(t0);

  int hits = 0;
  for (const Caller* c : owners) hits += c->hits;
  if (hits != 2 * calls) std::fprintf(stderr, "only %d of %d calls ran\n", hits, 2 * calls);
  return (total - empty) / calls;
}

}  // namespace

int main() {
  constexpr int kRounds = 7;
  constexpr double kUpdateBudgetNs = 50, kCallBudgetNs = 200;

  std::vector<double> update, call, emptyFrame;
  for (int r = 0; r < kRounds; ++r) {
    update.push_back(frameRound(1000, 2000));
    double empty = 0;
    call.push_back(callRound(10000, &empty));
    emptyFrame.push_back(empty);
  }
  const double u = median(update), c = median(call);
  std::printf("frame of 1000 updating components: %.1f ns per component (%.1f us a frame; budget %.0f ns)\n", u,
              u /* ns per component x 1000 components = us a frame */, kUpdateBudgetNs);
  std::printf("10000 delayed calls, scheduled then fired: %.1f ns per call (budget %.0f ns; an empty frame of "
              "100 idle components costs %.2f us)\n",
              c, kCallBudgetNs, median(emptyFrame) / 1000);
  const bool ok = u < kUpdateBudgetNs && c < kCallBudgetNs;
  if (!ok) std::printf("over budget\n");
  return ok ? 0 : 1;
}
