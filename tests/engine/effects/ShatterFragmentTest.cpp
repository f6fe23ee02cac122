#include <gtest/gtest.h>

#include "ShatterFixture.h"
#include "engine/physics/BoxCollider2D.h"

namespace {

struct ShatterFragmentTest : test::ShatterFixture {};

// Inputs: pieces of a picture of alpha 0.8 that live 1 s and fade over the last 0.5 s, at two
// time scales, looked at in frames just before, inside and at the end of the fade.
// Expected: full alpha until the fade, about half way through it half, and gone at 1 s of game
// time (not before), bodies and all.
TEST_F(ShatterFragmentTest, PiecesFadeOverTheEndOfTheirLifetimeAndThenGo) {
  struct Check {
    const char* name;
    double gameSeconds;  // since the break
    bool present;
    float alpha;  // when present
  };
  const Check checks[] = {
      {"before the fade", 0.4, true, 0.8f},
      {"as the fade begins", 0.5, true, 0.8f},
      {"half way through the fade", 0.75, true, 0.4f},
      {"the last frame of the lifetime", 1.0 - 1.0 / 60, true, 0.8f * (1.f / 60) / 0.5f},
      {"at the end of the lifetime", 1.0, false, 0.f},
  };
  for (double scale : {1.0, 0.5}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    world().destroyAllExceptKept();
    engine.time.setTimeScale(scale);
    auto& shatter = picture("Boss", {0.f, 0.f});
    shatter.lifetime = 1.f;
    shatter.fadeSeconds = 0.5f;
    shatter.object().get<eng::SpriteRenderer>()->color.a = 0.8f;
    frame();
    const size_t bodies = engine.physics.bodyCount();
    shatter.shatter();
    const uint64_t broken = engine.frame();

    for (const Check& c : checks) {
      SCOPED_TRACE(c.name);
      const uint64_t due = broken + uint64_t(std::lround(c.gameSeconds * 60 / scale));
      while (engine.frame() < due) frame();
      const std::vector<eng::ShatterFragment*> pieces = fragments();
      if (!c.present) {
        EXPECT_TRUE(pieces.empty());
        EXPECT_EQ(engine.physics.bodyCount(), bodies);
        continue;
      }
      ASSERT_EQ(pieces.size(), 12u);
      // A frame is 1/60 s of the 0.5 s fade at full speed.
      const float slack = 0.8f * float(scale / 60 / 0.5) + 1e-4f;
      for (const eng::ShatterFragment* f : pieces)
        EXPECT_NEAR(f->object().get<eng::SpriteRenderer>()->color.a, c.alpha, slack);
    }
  }
}

// Bosses broken one after another, by name as a delayed call, their pieces landing on a floor
// they can touch: once every piece has lived its time, the scene holds what it held before, less
// the pictures that broke.
TEST_F(ShatterFragmentTest, ABreakEveryLevelLeavesNoObjectsOrBodiesBehind) {
  eng::Object& floor = world().create("Floor");
  floor.transform.setLocalPosition({0.f, -4.f, 0.f});
  auto& ground = floor.add<eng::BoxCollider2D>();
  ground.setSize({20.f, 1.f});
  ground.setCategoryBits(0x8000);
  for (int i = 0; i < 3; ++i)
    picture("Boss" + std::to_string(i), {float(i) * 3.f - 3.f, 0.f}).invoke("shatter", 0.5 + i);
  frame();
  const size_t objects = engine.world.objectCount();
  const size_t bodies = engine.physics.bodyCount();

  runUntil(2.6);
  EXPECT_EQ(fragments().size(), 36u) << "every picture broke";
  EXPECT_GT(engine.physics.bodyCount(), bodies);

  runUntil(2.5 + 2.5 + 0.1);
  EXPECT_TRUE(fragments().empty());
  EXPECT_TRUE(eng::ShatterFragment::live().empty());
  EXPECT_EQ(engine.world.objectCount(), objects - 3);
  EXPECT_EQ(engine.physics.bodyCount(), bodies);
}

}  // namespace
