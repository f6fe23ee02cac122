#pragma once
// The fruit workload's level: a busy level reduced to what the engine does for it. Fruit trees are
// copied from one template into lanes of a scrolling container; a spinning trigger capsule cuts
// those that pass near it; each cut frees two halves that steer into a jug. Everything goes
// through the engine as a level would: objects, components, a template and its copies, Box2D
// triggers and bodies, deferred destruction. fruit_workload plays one level; fruit_scaling plays
// copies of it side by side, each a screen width to the right of the last.
//
// The rules (bench/FruitRules.h) are in screen pixels; px() and pxVel() below convert them.
#include <algorithm>
#include <cstdint>

#include "bench/FruitRules.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace fruit {

inline glm::vec3 px(float x, float y) { return {x / kPxPerUnit, -y / kPxPerUnit, 0.f}; }
inline glm::vec2 pxVel(float vx, float vy) { return {vx / kPxPerUnit, -vy / kPxPerUnit}; }

// Scrolls the fruit down the screen: its children ride along in its space.
class Container : public eng::ComponentOf<Container> {
public:
  void update() override {
    // From the frame number, not by adding 3 px a frame: a float sum of 36000 steps drifts.
    const auto frame = float(eng::Engine::get().frame());
    transform().setLocalPosition(px(0.f, 3.f * frame));
  }
};

class Half : public eng::ComponentOf<Half> {
public:
  Tally* tally = nullptr;
  glm::vec2 jug{0.f};  // world units: its own level's jug

  // Disabled in the template: a half on its tree has nothing to do until the cut.
  void release(eng::Object& layer, float side) {
    eng::Object& o = object();
    o.setParent(&layer, true);
    o.get<eng::SpriteRenderer>()->setEnabled(true);
    auto* rb = o.get<eng::Rigidbody2D>();
    rb->setSimulated(true);
    rb->setBodyType(eng::RigidbodyType2D::Dynamic);
    rb->setVelocity(pxVel(400.f * side, -300.f));
    // Screen angles turn clockwise with y down; the world's turn the other way.
    rb->setAngularVelocity(-glm::degrees(kHalfSpinRadPerSecond * side));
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
    rb->setVelocity(rb->velocity() + kHalfSteer * (speed * dir - rb->velocity()));
  }

  void onTriggerEnter(eng::Collider2D& other) override {
    if (gone_ || other.categoryBits() != kJugLayer) return;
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
    if (cut_ || other.categoryBits() != kKnifeLayer) return;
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
  int period = 0;    // frames; 0 spawns nothing
  float left = 0.f;  // px: where this level's screen starts
  eng::ObjectRef fruitTemplate;
  eng::ObjectRef container;
  Tally* tally = nullptr;

  void update() override {
    const auto frame = long(eng::Engine::get().frame());
    if (period <= 0 || (frame - 1) % period != 0) return;
    const long lane = (4 * tally->spawned) % kLanes;
    const float x = left + 140.f + 100.f * float(lane);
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

inline eng::Object& buildFruitTemplate(eng::World& world, eng::Object& layer, float left, Tally& tally) {
  eng::Object& root = world.createTemplate("fruit");
  auto& fruit = root.add<Fruit>();
  fruit.tally = &tally;
  fruit.layer = layer;
  auto& trigger = root.add<eng::CircleCollider2D>();
  trigger.setRadius(60.f / kPxPerUnit);
  trigger.setIsTrigger(true);
  trigger.setCategoryBits(kFruitLayer);
  trigger.setMaskBits(kKnifeLayer);

  eng::Object& whole = world.create("whole", &root);
  whole.add<eng::SpriteRenderer>().sprite = "fruit";

  auto makeHalf = [&](const char* name, float side) -> eng::Object& {
    eng::Object& h = world.create(name, &root);
    h.transform.setLocalPosition(px(30.f * side, 0.f));
    auto& sprite = h.add<eng::SpriteRenderer>();
    sprite.sprite = "fruit half";
    sprite.setEnabled(false);
    auto& rb = h.add<eng::Rigidbody2D>();
    rb.setSimulated(false);
    rb.setGravityScale(0.f);
    rb.setDrag(0.f);
    rb.setAngularDrag(0.f);
    auto& circle = h.add<eng::CircleCollider2D>();
    circle.setRadius(40.f / kPxPerUnit);
    circle.setCategoryBits(kHalfLayer);
    circle.setMaskBits(kJugLayer);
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

// The level, its screen starting `left` px to the right; built inside the caller's build.
inline void buildLevel(eng::World& world, float left, int period, Tally& tally) {
  eng::Object& container = world.create("container");
  container.add<Container>();

  eng::Object& layer = world.create("flying");

  // Lying flat at first, the knife turns clockwise on the screen (negative in the world, y up) by
  // its own angular velocity, so Box2D turns it inside each physics step at any step rate. Box2D
  // reports a step's contacts for the placements the step began with, so a cut sees the knife one
  // step's turn behind where the step leaves it; turning it by its transform before each step
  // instead gives the same counts at 60 steps a second.
  eng::Object& knife = world.create("knife");
  knife.transform.setLocalPosition(px(left + 540.f, 1400.f));
  auto& knifeBody = knife.add<eng::Rigidbody2D>();
  knifeBody.setBodyType(eng::RigidbodyType2D::Kinematic);
  knifeBody.setGravityScale(0.f);
  knifeBody.setAngularVelocity(-kKnifeTurnDegreesPerSecond);
  auto& blade = knife.add<eng::CapsuleCollider2D>();
  blade.setSize({(300.f + 2.f * 20.f) / kPxPerUnit, 2.f * 20.f / kPxPerUnit});
  blade.setDirection(eng::CapsuleDirection2D::Horizontal);
  blade.setIsTrigger(true);
  blade.setCategoryBits(kKnifeLayer);
  blade.setMaskBits(kFruitLayer);

  eng::Object& jug = world.create("jug");
  jug.transform.setLocalPosition(px(left + kJugPx.x, kJugPx.y));
  auto& mouth = jug.add<eng::CircleCollider2D>();
  mouth.setRadius(80.f / kPxPerUnit);
  mouth.setIsTrigger(true);
  mouth.setCategoryBits(kJugLayer);
  mouth.setMaskBits(kHalfLayer);

  eng::Object& level = world.create("level");
  auto& spawner = level.add<Level>();
  spawner.period = period;
  spawner.left = left;
  spawner.container = container;
  spawner.tally = &tally;
  spawner.fruitTemplate = buildFruitTemplate(world, layer, left, tally);
}

}  // namespace fruit
