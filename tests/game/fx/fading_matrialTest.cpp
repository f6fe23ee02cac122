/*
 * Checks a component that blends a sprite's material between two others, there and back, on an
 * endless cycle. The fixture gives the two materials different textures, colours and alphas, so
 * every part of the blend can be seen. The test then steps one clock through a cycle and a half.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/fx/fading_matrial.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct fading_matrialTest : EngineFixture {
  eng::SpriteRenderer* sr = nullptr;
  game::fading_matrial* fade = nullptr;

  void SetUp() override {
    world().beginBuild();
    eng::Object& o = world().create("glow");
    sr = &o.add<eng::SpriteRenderer>();
    fade = &o.add<game::fading_matrial>();
    // Both materials are set before the build ends, so the component wakes with them and can put
    // the first one on the sprite at once.
    fade->material1.texture = "glow_warm";
    fade->material1.color = {1, 0.5f, 0, 1};
    fade->material2.texture = "glow_cold";
    fade->material2.color = {0, 0.5f, 1, 0.5f};
    world().endBuild();
  }
};

TEST_F(fading_matrialTest, FadesToTheSecondMaterialAndBackOverTwiceTheDuration) {
  EXPECT_TRUE(sr->useMaterial);
  EXPECT_EQ(sr->material.texture, "glow_warm");
  EXPECT_EQ(sr->material.color, fade->material1.color);

  struct Row {
    const char* name;
    double at;
    float lerp;
    const char* texture;
    eng::Color color;
  };
  // One way takes 15 s and the round trip 30 s, so 45 s is the second material again. Halfway, red
  // is (1 + 0) / 2 = 0.5 and alpha (1 + 0.5) / 2 = 0.75.
  const Row rows[] = {
      {"halfway there", 7.5, 0.5f, "glow_cold", {0.5f, 0.5f, 0.5f, 0.75f}},
      {"at the second", 15, 1, "glow_cold", {0, 0.5f, 1, 0.5f}},
      {"halfway back", 22.5, 0.5f, "glow_cold", {0.5f, 0.5f, 0.5f, 0.75f}},
      {"back at the first", 30, 0, "glow_warm", {1, 0.5f, 0, 1}},
      {"and again", 45, 1, "glow_cold", {0, 0.5f, 1, 0.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    runUntil(row.at);
    EXPECT_NEAR(fade->lerp, row.lerp, 1e-4f);
    const eng::Material& m = sr->material;
    EXPECT_NEAR(m.color.r, row.color.r, 1e-4f);
    EXPECT_NEAR(m.color.g, row.color.g, 1e-4f);
    EXPECT_NEAR(m.color.b, row.color.b, 1e-4f);
    EXPECT_NEAR(m.color.a, row.color.a, 1e-4f);
    // The texture switches halfway, so only the ends say which one it must be.
    if (row.lerp != 0.5f) {
      EXPECT_EQ(m.texture, row.texture);
    }
  }
}

}  // namespace
