// The fruit workload: a busy level reduced to what the engine does for it, so that its speed can be
// compared with the same workload written for another engine.
//
// Fruit trees are copied from one template into lanes of a scrolling container; a spinning trigger
// capsule cuts those that pass near it; each cut frees two halves that steer into a jug. Everything
// goes through the engine as a level would: objects, components, a template and its copies, Box2D
// triggers and bodies, deferred destruction. The run prints one line with the counts (a check that
// the rules were followed: they are fixed for a given variant and frame count) and the speed.
//
// The rules are in screen pixels, 1080 x 1920, y down. The world is that divided by 100, y up, so
// Box2D sees bodies of a metre or so; the conversions live in px() and pxVel() below.
//
//   fruit_workload VARIANT [FRAMES]   VARIANT: idle, base, x10, x10p50; FRAMES: 36000
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr float kPxPerUnit = 100.f;
glm::vec3 px(float x, float y) { return {x / kPxPerUnit, -y / kPxPerUnit, 0.f}; }
glm::vec2 pxVel(float vx, float vy) { return {vx / kPxPerUnit, -vy / kPxPerUnit}; }

// Who detects whom: the knife sees fruit triggers only, halves see only the jug, and nothing
// collides, so the solver never has work and the step is all bookkeeping.
constexpr uint16_t kFruitLayer = 1u << 1;
constexpr uint16_t kKnifeLayer = 1u << 2;
constexpr uint16_t kHalfLayer = 1u << 3;
constexpr uint16_t kJugLayer = 1u << 4;

constexpr int kFruitLifeFrames = 600;
constexpr float kLeftScreenY = 1980.f;
constexpr int kLanes = 9;
constexpr float kKnifeTurnDegreesPerSecond = 360.f;
constexpr float kHalfSpeed = 900.f;   // px/s, toward the jug
constexpr float kHalfSteer = 0.1f;    // share of the velocity error taken out each physics step
constexpr int kHalfLifeSteps = 180;
constexpr float kHalfSpinRadPerSecond = 6.f;
const glm::vec2 kJugPx{540.f, 1860.f};

struct Tally {
  long spawned = 0, cut = 0, expired = 0, leftScreen = 0, halvesJug = 0, halvesTimeout = 0;
  long liveFruit = 0, liveHalves = 0, peakFruit = 0, peakHalves = 0;
};

// Scrolls the fruit down the screen: its children ride along in its space.
class Container : public eng::ComponentOf<Container> {
public:
  void update() override {
    // From the frame number, not by adding 3 px a frame: a float sum of 36000 steps drifts.
    const auto frame = float(eng::Engine::get().frame());
    transform().localPosition = px(0.f, 3.f * frame);
  }
};

class Half : public eng::ComponentOf<Half> {
public:
  Tally* tally = nullptr;

  // Disabled in the template: a half on its tree has nothing to do until the cut.
  void release(eng::Object& layer, float side) {
    eng::Object& o = object();
    o.setParent(&layer, true);
    o.get<eng::SpriteRenderer>()->setEnabled(true);
    auto* rb = o.get<eng::Rigidbody2D>();
    rb->simulated = true;
    rb->bodyType = eng::RigidbodyType2D::Dynamic;
    rb->velocity = pxVel(400.f * side, -300.f);
    // Screen angles turn clockwise with y down; the world's turn the other way.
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
    const glm::vec2 toJug = glm::vec2(px(kJugPx.x, kJugPx.y)) - p;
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
  eng::ObjectRef halfL, halfR;  // inside the tree: a copy's refs name its own halves
  eng::ObjectRef layer;         // where cut halves go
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

// Spawns a tree every `period` frames into the next lane, and keeps the peaks. It sits after the
// container in the hierarchy, so a frame scrolls, ages the fruit and then spawns, and a new tree's
// first update is the next frame's.
class Level : public eng::ComponentOf<Level> {
public:
  int period = 0;  // frames; 0 spawns nothing
  eng::ObjectRef fruitTemplate;
  eng::ObjectRef container;
  Tally* tally = nullptr;

  void update() override {
    const auto frame = long(eng::Engine::get().frame());
    if (period <= 0 || (frame - 1) % period != 0) return;
    const long lane = (4 * tally->spawned) % kLanes;
    const float x = 140.f + 100.f * float(lane);
    eng::World& world = eng::Engine::get().world;
    world.instantiate(*fruitTemplate, px(x, -100.f), glm::quat(1.f, 0.f, 0.f, 0.f), container.get());
    ++tally->spawned;
    ++tally->liveFruit;
  }

  // After the frame's updates, before its destructions: a tree that went this frame still counts.
  void lateUpdate() override {
    tally->peakFruit = std::max(tally->peakFruit, tally->liveFruit);
    tally->peakHalves = std::max(tally->peakHalves, tally->liveHalves);
  }
};

eng::Object& buildFruitTemplate(eng::World& world, eng::Object& layer, Tally& tally) {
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
    half.setEnabled(false);
    return h;
  };
  fruit.halfL = makeHalf("half L", -1.f);
  fruit.halfR = makeHalf("half R", +1.f);
  return root;
}

void buildLevel(eng::Engine& engine, int period, Tally& tally) {
  eng::World& world = engine.world;
  world.beginBuild();

  eng::Object& container = world.create("container");
  container.add<Container>();

  eng::Object& layer = world.create("flying");

  // Lying flat at first, the knife turns clockwise on the screen (negative in the world, y up) by
  // its own angular velocity, so Box2D turns it inside each physics step at any step rate. Box2D
  // reports a step's contacts for the placements the step began with, so a cut sees the knife one
  // step's turn behind where the step leaves it; turning it by its transform before each step
  // instead gives the same counts at 60 steps a second.
  eng::Object& knife = world.create("knife");
  knife.transform.localPosition = px(540.f, 1400.f);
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
  jug.transform.localPosition = px(kJugPx.x, kJugPx.y);
  auto& mouth = jug.add<eng::CircleCollider2D>();
  mouth.radius = 80.f / kPxPerUnit;
  mouth.isTrigger = true;
  mouth.categoryBits = kJugLayer;
  mouth.maskBits = kHalfLayer;

  eng::Object& level = world.create("level");
  auto& spawner = level.add<Level>();
  spawner.period = period;
  spawner.container = container;
  spawner.tally = &tally;
  spawner.fruitTemplate = buildFruitTemplate(world, layer, tally);

  world.endBuild();
}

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
  buildLevel(engine, period, tally);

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
