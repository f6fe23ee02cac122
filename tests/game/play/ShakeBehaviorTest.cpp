/*
 * Checks how a shake moves an object around its resting place, how long it lasts and how it ends.
 * Each test starts a shake with TriggerShake() or ShakeJug(), runs frames and compares the
 * object's local position with the rest. The resting place is taken when the component is enabled,
 * so the object must be in position before that.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/World.h"
#include "game/play/ShakeBehavior.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

// No axis is 0, so an object put back at the origin would not pass for one at rest.
constexpr glm::vec3 kRest{1, 2, -10};

struct ShakeBehaviorTest : EngineFixture {
  eng::Object* cam = nullptr;
  game::ShakeBehavior* shake = nullptr;

  void SetUp() override {
    cam = &world().create("camera");
    cam->transform.setLocalPosition(kRest);
    shake = &cam->add<game::ShakeBehavior>();
    frame();
  }
  // The comparison is exact, so a shake that ends merely near its resting place does not count as
  // ended.
  bool atRest() const { return cam->transform.localPosition() == kRest; }
  // Frames until the object is back at rest, counting the frames it was away.
  int shakenFrames(double dt) {
    // The frame that finds the object back at rest is not counted, and the limit of 1000 keeps a
    // shake that never ends from hanging the test.
    int n = 0;
    for (frame(dt); !atRest() && n < 1000; frame(dt)) ++n;
    return n;
  }
};

TEST_F(ShakeBehaviorTest, AShakeLastsItsTimeOverTheDampingAndEndsExactlyAtRest) {
  struct Row {
    const char* name;
    float damping;
    double dt;
    int frames;
  };
  // The frames are 0.2 s over the damping, divided by the frame time: 0.2 * 60 = 12, and with
  // damping 2 it is 0.1 * 60 = 6.
  const Row rows[] = {
      {"0.2 s at 60 fps", 1, 1.0 / 60, 12},
      {"0.2 s at 30 fps", 1, 1.0 / 30, 6},
      {"0.2 s at 20 fps", 1, 1.0 / 20, 4},
      {"twice the damping, half the time", 2, 1.0 / 60, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shake->dampingSpeed = row.damping;
    shake->TriggerShake();
    EXPECT_EQ(shakenFrames(row.dt), row.frames);
    EXPECT_EQ(shake->shakeDuration, 0.f);
    frames(5, row.dt);
    EXPECT_TRUE(atRest());
  }
}

TEST_F(ShakeBehaviorTest, EveryFrameOfAShakeIsAFreshOffsetWithinTheMagnitudeOnAllThreeAxes) {
  shake->shakeMagnitude = 0.5f;
  // Two seconds are 120 frames, so all 100 frames sampled below fall within the shake.
  shake->ShakeJug(2);
  glm::vec3 lowest(1e9f), highest(-1e9f), previous = kRest;
  for (int i = 0; i < 100; ++i) {
    frame();
    const glm::vec3 offset = cam->transform.localPosition() - kRest;
    EXPECT_LE(glm::length(offset), 0.5f + 1e-5f);
    EXPECT_NE(cam->transform.localPosition(), previous);
    previous = cam->transform.localPosition();
    lowest = glm::min(lowest, offset);
    highest = glm::max(highest, offset);
  }
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_LT(lowest[axis], -0.25f);
    EXPECT_GT(highest[axis], 0.25f);
  }
}

TEST_F(ShakeBehaviorTest, AtRestTheObjectIsHeldAtTheRestingPlaceTakenWhenEnabled) {
  cam->transform.setLocalPosition({5, 5, 5});
  frame();
  EXPECT_TRUE(atRest());

  // A new resting place is taken when the component is enabled again.
  shake->setEnabled(false);
  cam->transform.setLocalPosition({3, 0, -10});
  shake->setEnabled(true);
  // Checked with no frame in between: enabling alone takes the new place.
  EXPECT_EQ(shake->initialPosition, glm::vec3(3, 0, -10));
  shake->TriggerShake();
  frames(20);
  EXPECT_EQ(cam->transform.localPosition(), glm::vec3(3, 0, -10));
}

TEST_F(ShakeBehaviorTest, AShakeOfNoTimeOrLessStopsARunningShakeOnTheNextFrame) {
  for (float a : {0.f, -1.f}) {
    SCOPED_TRACE(a);
    shake->ShakeJug(1);
    frames(3);
    ASSERT_FALSE(atRest());
    shake->ShakeJug(a);
    frame();
    EXPECT_TRUE(atRest());
    // For -1 as well, the remaining time ends at 0 and not below it.
    EXPECT_EQ(shake->shakeDuration, 0.f);
  }
}

TEST_F(ShakeBehaviorTest, ANewTriggerRestartsTheRemainingTimeAndDoesNotAddToIt) {
  shake->TriggerShake();
  frames(6);
  shake->TriggerShake();
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.2f);
  // Six frames had used 0.1 s of the first shake. Adding would leave 0.3 s, or 18 frames;
  // restarting leaves 12.
  EXPECT_EQ(shakenFrames(1.0 / 60), 12);
}

TEST_F(ShakeBehaviorTest, AtTimeScaleZeroAShakeJittersOnAndNeverRunsOut) {
  engine.time.setTimeScale(0);
  frame();
  shake->TriggerShake();
  glm::vec3 previous = kRest;
  for (int i = 0; i < 120; ++i) {
    frame();
    EXPECT_NE(cam->transform.localPosition(), previous);
    previous = cam->transform.localPosition();
  }
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.2f);
  engine.time.setTimeScale(1);
  EXPECT_EQ(shakenFrames(1.0 / 60), 12);
}

TEST_F(ShakeBehaviorTest, ShakesTheObjectItIsGivenAndLeavesItsOwnAlone) {
  world().beginBuild();
  eng::Object& holder = world().create("holder");
  holder.transform.setLocalPosition({7, 7, 7});
  eng::Object& jug = world().create("jug");
  jug.transform.setLocalPosition({-1, -1, 0});
  auto& s = holder.add<game::ShakeBehavior>();
  // Set before the build ends, so that the resting place is taken from the jug and not from the
  // holder.
  s.transform = jug;
  world().endBuild();
  s.ShakeJug(1);
  frames(5);
  EXPECT_NE(jug.transform.localPosition(), glm::vec3(-1, -1, 0));
  EXPECT_EQ(holder.transform.localPosition(), glm::vec3(7, 7, 7));
  EXPECT_EQ(s.initialPosition, glm::vec3(-1, -1, 0));
}

}  // namespace
