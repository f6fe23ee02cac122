/*
 * Checks that a quad's texture offset grows with time along y, and that a missing quad is reported
 * in the log. Two objects with different speeds run side by side on one clock, and their offsets
 * are compared modulo a whole texture length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/fx/Scroll_mine.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Scroll_mineTest = EngineFixture;

// The texture repeats: offsets a whole texture length apart show the same picture.
double sameModOne(double a, double b) {
  // Gives the distance from a - b to the nearest whole number, so callers compare it with a
  // tolerance. For 1.75 and 0.75 the difference is 1 and the result 0.
  const double d = a - b;
  return std::abs(d - std::round(d));
}

TEST_F(Scroll_mineTest, TextureScrollsVerticallyAtSpeedTextureLengthsPerSecond) {
  eng::Object& a = world().create("default");
  auto& quadA = a.add<eng::MeshRenderer>();
  a.add<game::Scroll_mine>();
  eng::Object& b = world().create("slow");
  auto& quadB = b.add<eng::MeshRenderer>();
  b.add<game::Scroll_mine>().speed = 0.1f;

  struct Row {
    const char* name;
    double at;
    double defaultOffset, slowOffset;
  };
  // Times count from the start of the test and must ascend, since the clock runs on from row to
  // row. At 3.5 s the default speed of 0.5 gives 1.75, which shows as 0.75.
  const Row rows[] = {
      {"1 s", 1, 0.5, 0.1},
      {"1.5 s", 1.5, 0.75, 0.15},
      {"past a whole length", 3.5, 0.75, 0.35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    runUntil(row.at);
    EXPECT_EQ(quadA.material.textureOffset.x, 0.f);
    EXPECT_LT(sameModOne(quadA.material.textureOffset.y, row.defaultOffset), 1e-5);
    EXPECT_LT(sameModOne(quadB.material.textureOffset.y, row.slowOffset), 1e-5);
  }
}

TEST_F(Scroll_mineTest, WithoutAQuadItSaysWhatToAdd) {
  eng::Object& o = world().create("bare");
  o.add<game::Scroll_mine>();
  frames(3);
  EXPECT_TRUE(engine.log.contains("bare: Scroll_mine"));
  EXPECT_TRUE(engine.log.contains("MeshRenderer"));
}

}  // namespace
