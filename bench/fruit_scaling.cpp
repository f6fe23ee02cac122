// The fruit workload at any load: COPIES copies of its x10 level side by side in one world, each
// with its own container, knife, jug, spawner and template, a screen width (1080 px) apart so
// that no copy reaches another. The rules are fruit_workload's, word for word; one copy plays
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
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr float kPxPerUnit = 100.f;
constexpr float kCopyWidthPx = 1080.f;
glm::vec3 px(float x, float y) { return {x / kPxPerUnit, -y / kPxPerUnit, 0.f}; }
glm::vec2 pxVel(float vx, float vy) { return {vx / kPxPerUnit, -vy / kPxPerUnit}; }

constexpr uint16_t kFruitLayer = 1u << 1;
constexpr uint16_t kKnifeLayer = 1u << 2;
constexpr uint16_t kHalfLayer = 1u << 3;
constexpr uint16_t kJugLayer = 1u << 4;

constexpr int kFruitLifeFrames = 600;
constexpr float kLeftScreenY = 1980.f;
constexpr int kLanes = 9;
constexpr int kSpawnPeriod = 6;  // x10
constexpr float kKnifeTurnDegreesPerSecond = 360.f;
constexpr float kHalfSpeed = 900.f;
constexpr float kHalfSteer = 0.1f;
constexpr int kHalfLifeSteps = 180;
constexpr float kHalfSpinRadPerSecond = 6.f;
const glm::vec2 kJugPx{540.f, 1860.f};

struct Tally {
  long spawned = 0, cut = 0, expired = 0, leftScreen = 0, halvesJug = 0, halvesTimeout = 0;
  long liveFruit = 0, liveHalves = 0, peakFruit = 0, peakHalves = 0;
  bool operator==(const Tally&) const = default;
};

class Container : public eng::ComponentOf<Container> {
public:
  void update() override {
    const auto frame = float(eng::Engine::get().frame());
    transform().localPosition = px(0.f, 3.f * frame);
  }
};

class Half : public eng::ComponentOf<Half> {
public:
  Tally* tally = nullptr;
  glm::vec2 jug{0.f};  // world units, this copy's

  void release(eng::Object& layer, float side) {
    eng::Object& o = object();
    o.setParent(&layer, true);
    o.get<eng::SpriteRenderer>()->setEnabled(true);
    auto* rb = o.get<eng::Rigidbody2D>();
    rb->simulated = true;
    rb->bodyType = eng::RigidbodyType2D::Dynamic;
    rb->velocity = pxVel(400.f * side, -300.f);
    rb->angularVelocity = -glm::degrees(kHalfSpinRadPerSecond * side);
    body_ = *rb;
    o.get<eng::CircleCollider2D>()->setEnabled(true);
    setEnabled(true);
    ++tally->liveHalves;
    released_ = true;
  }

  void fixedUpdate() override {
    if (++steps_ >= kHalfLifeSteps) {
      ++tally->halvesTimeout;
      leave();
      return;
    }
    eng::Rigidbody2D* rb = body_.get();
    const glm::vec2 p(transform().position());
    const glm::vec2 toJug = jug - p;
    const float len = glm::length(toJug);
    const glm::vec2 dir = len > 0.f ? toJug / len : glm::vec2(0.f);
    const float speed = kHalfSpeed / kPxPerUnit;
    rb->velocity += kHalfSteer * (speed * dir - rb->velocity);
  }

  void onTriggerEnter(eng::Collider2D& other) override {
    if (gone_ || other.categoryBits != kJugLayer) return;
    ++tally->halvesJug;
    leave();
  }

  void onDestroy() override {
    if (released_) --tally->liveHalves;
  }

private:
  void leave() {
    gone_ = true;
    eng::Engine::get().world.destroy(object());
  }

  eng::Ref<eng::Rigidbody2D> body_;
  int steps_ = 0;
  bool released_ = false;
  bool gone_ = false;
};

class Fruit : public eng::ComponentOf<Fruit> {
public:
  eng::ObjectRef halfL, halfR;
  eng::ObjectRef layer;
  Tally* tally = nullptr;

  void update() override {
    if (++age_ >= kFruitLifeFrames) {
      ++tally->expired;
      eng::Engine::get().world.destroy(object());
    } else if (-transform().position().y * kPxPerUnit > kLeftScreenY) {
      ++tally->leftScreen;
      eng::Engine::get().world.destroy(object());
    }
  }

  void onTriggerEnter(eng::Collider2D& other) override {
    if (cut_ || other.categoryBits != kKnifeLayer) return;
    cut_ = true;
    ++tally->cut;
    halfL->get<Half>()->release(*layer, -1.f);
    halfR->get<Half>()->release(*layer, +1.f);
    eng::Engine::get().world.destroy(object());
  }

  void onDestroy() override { --tally->liveFruit; }

private:
  int age_ = 0;
  bool cut_ = false;
};

class Level : public eng::ComponentOf<Level> {
public:
  float left = 0.f;  // px: where this copy's screen starts
  eng::ObjectRef fruitTemplate;
  eng::ObjectRef container;
  Tally* tally = nullptr;

  void update() override {
    const auto frame = long(eng::Engine::get().frame());
    if ((frame - 1) % kSpawnPeriod != 0) return;
    const long lane = (4 * tally->spawned) % kLanes;
    const float x = left + 140.f + 100.f * float(lane);
    eng::World& world = eng::Engine::get().world;
    world.instantiate(*fruitTemplate, px(x, -100.f), glm::quat(1.f, 0.f, 0.f, 0.f), container.get());
    ++tally->spawned;
    ++tally->liveFruit;
  }

  void lateUpdate() override {
    tally->peakFruit = std::max(tally->peakFruit, tally->liveFruit);
    tally->peakHalves = std::max(tally->peakHalves, tally->liveHalves);
  }
};

eng::Object& buildFruitTemplate(eng::World& world, eng::Object& layer, float left, Tally& tally) {
  eng::Object& root = world.createTemplate("fruit");
  auto& fruit = root.add<Fruit>();
  fruit.tally = &tally;
  fruit.layer = layer;
  auto& trigger = root.add<eng::CircleCollider2D>();
  trigger.radius = 60.f / kPxPerUnit;
  trigger.isTrigger = true;
  trigger.categoryBits = kFruitLayer;
  trigger.maskBits = kKnifeLayer;

  eng::Object& whole = world.create("whole", &root);
  whole.add<eng::SpriteRenderer>().sprite = "fruit";

  auto makeHalf = [&](const char* name, float side) -> eng::Object& {
    eng::Object& h = world.create(name, &root);
    h.transform.localPosition = px(30.f * side, 0.f);
    auto& sprite = h.add<eng::SpriteRenderer>();
    sprite.sprite = "fruit half";
    sprite.setEnabled(false);
    auto& rb = h.add<eng::Rigidbody2D>();
    rb.simulated = false;
    rb.gravityScale = 0.f;
    rb.drag = 0.f;
    rb.angularDrag = 0.f;
    auto& circle = h.add<eng::CircleCollider2D>();
    circle.radius = 40.f / kPxPerUnit;
    circle.categoryBits = kHalfLayer;
    circle.maskBits = kJugLayer;
    circle.setEnabled(false);
    auto& half = h.add<Half>();
    half.tally = &tally;
    half.jug = glm::vec2(px(left + kJugPx.x, kJugPx.y));
    half.setEnabled(false);
    return h;
  };
  fruit.halfL = makeHalf("half L", -1.f);
  fruit.halfR = makeHalf("half R", +1.f);
  return root;
}

// One copy of fruit_workload's level, its screen starting `left` px to the right.
void buildCopy(eng::World& world, float left, Tally& tally) {
  eng::Object& container = world.create("container");
  container.add<Container>();

  eng::Object& layer = world.create("flying");

  eng::Object& knife = world.create("knife");
  knife.transform.localPosition = px(left + 540.f, 1400.f);
  auto& knifeBody = knife.add<eng::Rigidbody2D>();
  knifeBody.bodyType = eng::RigidbodyType2D::Kinematic;
  knifeBody.gravityScale = 0.f;
  knifeBody.angularVelocity = -kKnifeTurnDegreesPerSecond;
  auto& blade = knife.add<eng::CapsuleCollider2D>();
  blade.size = {(300.f + 2.f * 20.f) / kPxPerUnit, 2.f * 20.f / kPxPerUnit};
  blade.direction = eng::CapsuleDirection2D::Horizontal;
  blade.isTrigger = true;
  blade.categoryBits = kKnifeLayer;
  blade.maskBits = kFruitLayer;

  eng::Object& jug = world.create("jug");
  jug.transform.localPosition = px(left + kJugPx.x, kJugPx.y);
  auto& mouth = jug.add<eng::CircleCollider2D>();
  mouth.radius = 80.f / kPxPerUnit;
  mouth.isTrigger = true;
  mouth.categoryBits = kJugLayer;
  mouth.maskBits = kHalfLayer;

  eng::Object& level = world.create("level");
  auto& spawner = level.add<Level>();
  spawner.left = left;
  spawner.container = container;
  spawner.tally = &tally;
  spawner.fruitTemplate = buildFruitTemplate(world, layer, left, tally);
}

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
  for (long k = 0; k < copies; ++k) buildCopy(engine.world, kCopyWidthPx * float(k), tallies[size_t(k)]);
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
