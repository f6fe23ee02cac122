/*
 * Checks a component that cycles a camera's background colour through the hues. Two cameras with
 * different cycle lengths run on the same clock, so each moment tests two places on the circle.
 */
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/fx/lerpcamera.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using lerpcameraTest = EngineFixture;

// Colours are compared with a small tolerance, but alpha must be exactly 1.
void expectColor(const eng::Color& got, const eng::Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_EQ(got.a, 1.f);
}

// The lowest channel is 0.8 * (1 - 0.4) = 0.48. At 25 s the slow camera is a quarter round, at
// yellow-green, while the fast one has done 2.5 cycles and shows cyan, half way round.
TEST_F(lerpcameraTest, BackgroundWalksRoundTheHueCircleOnceACycleAtSoftSaturationAndValue) {
  // Saturation 0.4 and value 0.8: every colour has channels between 0.48 and 0.8.
  constexpr eng::Color red{0.8f, 0.48f, 0.48f, 1}, yellowGreen{0.64f, 0.8f, 0.48f, 1},
      green{0.48f, 0.8f, 0.48f, 1}, cyan{0.48f, 0.8f, 0.8f, 1}, magenta{0.8f, 0.48f, 0.8f, 1};
  eng::Object& slowObj = world().create("slow");
  auto& slow = slowObj.add<eng::Camera>();
  slowObj.add<game::lerpcamera>();  // the default cycle, 100 s
  eng::Object& fastObj = world().create("fast");
  auto& fast = fastObj.add<eng::Camera>();
  fastObj.add<game::lerpcamera>().cycleSeconds = 10;

  struct Row {
    const char* name;
    double at;
    eng::Color slow, fast;
  };
  const Row rows[] = {
      {"25 s", 25, yellowGreen, cyan},
      {"50 s", 50, cyan, red},
      {"83.3 s", 100.0 * 5 / 6, magenta, green},
      {"a full slow cycle", 100, red, red},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    runUntil(row.at);
    expectColor(slow.backgroundColor, row.slow);
    expectColor(fast.backgroundColor, row.fast);
  }
}

TEST_F(lerpcameraTest, TakesItsOwnCameraOnCreation) {
  eng::Object& o = world().create("cam");
  auto& cam = o.add<eng::Camera>();
  auto& l = o.add<game::lerpcamera>();
  // Checked without running a frame, so the camera must be found while the component is being
  // added.
  EXPECT_EQ(l.cam.get(), &cam);
}

}  // namespace
