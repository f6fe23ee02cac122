// The floor for fruit_scaling: the same level, the same rules and the same copies, written
// straight on Box2D with plain structs and no engine, as the least any engine could do for it.
//
// Each frame runs in the engine's order: one physics step (the halves steer, then Box2D steps and
// its trigger contacts are handled), then the frame's work (the containers scroll, fruit age,
// the spawners spawn), then the destructions. Fruit are static triggers placed each frame where
// their container has taken them; the knife is a body that turns by its own angular velocity;
// halves are bodies made at the cut that steer into the jug. The counts come out as fruit_scaling's
// (the run says whether every copy's are the same), so the two figures are for the same work.
//
//   fruit_floor COPIES [FRAMES [WARMUP]]   FRAMES: 3600 measured, WARMUP: 600
#include <box2d/box2d.h>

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

#include <glm/glm.hpp>

#include "bench/FruitRules.h"

namespace {

using namespace fruit;

glm::vec2 px(float x, float y) { return {x / kPxPerUnit, -y / kPxPerUnit}; }

enum class Kind : uintptr_t { Fruit, Half, Knife, Jug };

struct Fruit {
  b2Body* body = nullptr;
  glm::vec2 local{0.f};  // in its container, which only moves in y
  int age = 0;
  bool cut = false;
  bool gone = false;
};

struct Half {
  b2Body* body = nullptr;
  glm::vec2 velocity{0.f};
  int steps = 0;
  bool gone = false;
};

struct Copy {
  float left = 0.f;  // px
  glm::vec2 jug{0.f};
  Tally tally;
  std::vector<Fruit> fruit;
  std::vector<Half> halves;
};

// A body's user data says what it stands for: (item index << 32) | (copy << 2) | kind.
uintptr_t tagOf(Kind kind, size_t copy, size_t index = 0) {
  return (uintptr_t(index) << 32) | (uintptr_t(copy) << 2) | uintptr_t(kind);
}
Kind kindOf(b2Body* b) { return Kind(b->GetUserData().pointer & 3u); }
size_t copyOf(b2Body* b) { return size_t((b->GetUserData().pointer & 0xFFFFFFFFu) >> 2); }
size_t indexOf(b2Body* b) { return size_t(b->GetUserData().pointer >> 32); }

class Level final : public b2ContactListener {
public:
  explicit Level(long copies) : world_(b2Vec2(0.f, 0.f)) {
    world_.SetContactListener(this);
    world_.SetContinuousPhysics(false);
    copies_.resize(size_t(copies));
    for (size_t k = 0; k < copies_.size(); ++k) build(k);
  }

  void frame() {
    ++frame_;
    step();
    const glm::vec2 container = px(0.f, 3.f * float(frame_));
    for (size_t k = 0; k < copies_.size(); ++k) update(copies_[k], k, container);
    container_ = container;
    for (Copy& c : copies_) sweep(c);
  }

  long liveFruit() const {
    long n = 0;
    for (const Copy& c : copies_) n += c.tally.liveFruit;
    return n;
  }
  const std::vector<Copy>& copies() const { return copies_; }

  void BeginContact(b2Contact* contact) override { begins_.push_back(contact); }

private:
  void build(size_t k) {
    Copy& c = copies_[k];
    c.left = kCopyWidthPx * float(k);
    c.jug = px(c.left + kJugPx.x, kJugPx.y);

    b2BodyDef knifeDef;
    knifeDef.type = b2_dynamicBody;  // Box2D only reports contacts that involve a dynamic body
    const glm::vec2 at = px(c.left + 540.f, 1400.f);
    knifeDef.position.Set(at.x, at.y);
    knifeDef.fixedRotation = true;
    knifeDef.allowSleep = false;
    knifeDef.angularVelocity = glm::radians(-kKnifeTurnDegreesPerSecond);
    knifeDef.userData.pointer = tagOf(Kind::Knife, k);
    b2Body* knife = world_.CreateBody(&knifeDef);
    // A capsule as the engine makes one: a box between two end circles.
    const glm::vec2 size{(300.f + 2.f * 20.f) / kPxPerUnit, 2.f * 20.f / kPxPerUnit};
    const float radius = size.y * 0.5f;
    const float halfLength = size.x * 0.5f - radius;
    b2PolygonShape box;
    box.SetAsBox(halfLength, radius, b2Vec2(0.f, 0.f), 0.f);
    b2CircleShape end;
    end.m_radius = radius;
    b2FixtureDef blade;
    blade.isSensor = true;
    blade.filter.categoryBits = kKnifeLayer;
    blade.filter.maskBits = kFruitLayer;
    blade.shape = &box;
    knife->CreateFixture(&blade);
    for (float side : {1.f, -1.f}) {
      end.m_p.Set(side * halfLength, 0.f);
      blade.shape = &end;
      knife->CreateFixture(&blade);
    }

    b2BodyDef jugDef;
    jugDef.position.Set(c.jug.x, c.jug.y);
    jugDef.userData.pointer = tagOf(Kind::Jug, k);
    b2Body* jug = world_.CreateBody(&jugDef);
    b2CircleShape mouth;
    mouth.m_radius = 80.f / kPxPerUnit;
    b2FixtureDef mouthDef;
    mouthDef.shape = &mouth;
    mouthDef.isSensor = true;
    mouthDef.filter.categoryBits = kJugLayer;
    mouthDef.filter.maskBits = kHalfLayer;
    jug->CreateFixture(&mouthDef);
  }

  void step() {
    const float h = 1.f / 60.f;
    for (Copy& c : copies_)
      for (Half& half : c.halves) {
        if (half.gone) continue;
        if (++half.steps >= kHalfLifeSteps) {
          ++c.tally.halvesTimeout;
          half.gone = true;
          continue;
        }
        const glm::vec2 p(half.body->GetPosition().x, half.body->GetPosition().y);
        const glm::vec2 toJug = c.jug - p;
        const float len = glm::length(toJug);
        const glm::vec2 dir = len > 0.f ? toJug / len : glm::vec2(0.f);
        half.velocity += kHalfSteer * (kHalfSpeed / kPxPerUnit * dir - half.velocity);
        half.body->SetLinearVelocity(b2Vec2(half.velocity.x, half.velocity.y));
      }
    // Fruit stand where their container took them in the last frame's work.
    for (Copy& c : copies_)
      for (Fruit& f : c.fruit) {
        const glm::vec2 at = f.local + container_;
        if (f.body->GetPosition() != b2Vec2(at.x, at.y)) f.body->SetTransform(b2Vec2(at.x, at.y), 0.f);
      }
    begins_.clear();
    world_.Step(h, 8, 3);
    for (Copy& c : copies_)
      for (Half& half : c.halves)
        if (!half.gone) half.velocity = {half.body->GetLinearVelocity().x, half.body->GetLinearVelocity().y};
    for (b2Contact* contact : begins_) touch(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody());
  }

  void touch(b2Body* a, b2Body* b) {
    if (kindOf(a) > kindOf(b)) std::swap(a, b);
    Copy& c = copies_[copyOf(a)];
    if (kindOf(a) == Kind::Fruit && kindOf(b) == Kind::Knife) {
      Fruit& f = c.fruit[indexOf(a)];
      if (f.cut || f.gone) return;
      f.cut = f.gone = true;
      ++c.tally.cut;
      // Where the engine puts a half: its offset in the fruit, then the fruit's in the container.
      for (float side : {-1.f, 1.f}) release(c, copyOf(a), (px(30.f * side, 0.f) + f.local) + container_, side);
    } else if (kindOf(a) == Kind::Half && kindOf(b) == Kind::Jug) {
      Half& half = c.halves[indexOf(a)];
      if (half.gone) return;
      half.gone = true;
      ++c.tally.halvesJug;
    }
  }

  void release(Copy& c, size_t copy, glm::vec2 at, float side) {
    Half half;
    half.velocity = glm::vec2(400.f * side, 300.f) / kPxPerUnit;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    def.linearDamping = def.angularDamping = 0.f;
    def.linearVelocity.Set(half.velocity.x, half.velocity.y);
    def.angularVelocity = glm::radians(-glm::degrees(kHalfSpinRadPerSecond * side));
    def.userData.pointer = tagOf(Kind::Half, copy, c.halves.size());
    half.body = world_.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 40.f / kPxPerUnit;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.f;
    fd.filter.categoryBits = kHalfLayer;
    fd.filter.maskBits = kJugLayer;
    half.body->CreateFixture(&fd);
    c.halves.push_back(half);
    ++c.tally.liveHalves;
  }

  void update(Copy& c, size_t k, glm::vec2 container) {
    for (Fruit& f : c.fruit) {
      if (f.gone) continue;
      if (++f.age >= kFruitLifeFrames) {
        ++c.tally.expired;
        f.gone = true;
      } else if (-(f.local + container).y * kPxPerUnit > kLeftScreenY) {
        ++c.tally.leftScreen;
        f.gone = true;
      }
    }
    if ((frame_ - 1) % kScalingSpawnPeriod == 0) {
      const long lane = (4 * c.tally.spawned) % kLanes;
      Fruit f;
      f.local = px(c.left + 140.f + 100.f * float(lane), -100.f) - container;
      b2BodyDef def;
      const glm::vec2 at = f.local + container;
      def.position.Set(at.x, at.y);
      def.userData.pointer = tagOf(Kind::Fruit, k, c.fruit.size());
      f.body = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 60.f / kPxPerUnit;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.isSensor = true;
      fd.filter.categoryBits = kFruitLayer;
      fd.filter.maskBits = kKnifeLayer;
      f.body->CreateFixture(&fd);
      c.fruit.push_back(f);
      ++c.tally.spawned;
      ++c.tally.liveFruit;
    }
    // After the frame's work, before its destructions: what went this frame still counts.
    c.tally.peakFruit = std::max(c.tally.peakFruit, c.tally.liveFruit);
    c.tally.peakHalves = std::max(c.tally.peakHalves, c.tally.liveHalves);
  }

  // End of the frame: what went leaves Box2D, and the lists are compacted with their indices.
  void sweep(Copy& c) {
    auto compact = [&](auto& items, auto&& onGone) {
      size_t kept = 0;
      for (auto& item : items) {
        if (item.gone) {
          onGone();
          world_.DestroyBody(item.body);
          continue;
        }
        item.body->GetUserData().pointer = tagOf(kindOf(item.body), copyOf(item.body), kept);
        items[kept++] = item;
      }
      items.resize(kept);
    };
    compact(c.fruit, [&] { --c.tally.liveFruit; });
    compact(c.halves, [&] { --c.tally.liveHalves; });
  }

  b2World world_;
  std::vector<Copy> copies_;
  std::vector<b2Contact*> begins_;
  long frame_ = 0;
  glm::vec2 container_{0.f};
};

int usage() {
  std::fprintf(stderr, "usage: fruit_floor COPIES [FRAMES [WARMUP]]\n");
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

  Level level(copies);
  for (long f = 0; f < warmup; ++f) level.frame();
  long liveFruitFrames = 0;
  CALLGRIND_TOGGLE_COLLECT;
  const auto t0 = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    level.frame();
    liveFruitFrames += level.liveFruit();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  CALLGRIND_TOGGLE_COLLECT;

  const Tally& first = level.copies().front().tally;
  const bool same = std::all_of(level.copies().begin(), level.copies().end(),
                                [&](const Copy& c) { return c.tally == first; });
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
