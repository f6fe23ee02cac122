#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"
#include "game/fx/A_RotateAround.h"
#include "game/fx/RoutateObject.h"
#include "game/fx/rotate_around.h"
#include "game/fx/rotate_around1.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

constexpr glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

glm::quat turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(const glm::quat& got, const glm::quat& want) {
  const float d = std::abs(glm::dot(glm::normalize(got), want));
  if (d > 1.f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << glm::degrees(2 * std::acos(std::min(d, 1.f)))
                                       << " degrees";
}

using RotatorsTest = EngineFixture;

TEST_F(RotatorsTest, PerFrameRotatorsTurnByTheirSpeedEveryFrameWhateverTheFrameRate) {
  struct Row {
    const char* name;
    std::function<void(eng::Object&)> add;
    int fps;
    int frames;
    glm::quat expected;
  };
  const Row rows[] = {
      {"RoutateObject, default speed, 1 s at 60 fps", [](eng::Object& o) { o.add<game::RoutateObject>(); }, 60, 60,
       turn(60, kZ)},
      {"RoutateObject, default speed, 1 s at 30 fps", [](eng::Object& o) { o.add<game::RoutateObject>(); }, 30, 30,
       turn(30, kZ)},
      {"RoutateObject, speed 3", [](eng::Object& o) { o.add<game::RoutateObject>().speed = 3; }, 60, 10, turn(30, kZ)},
      {"rotate_around turns the other way about y",
       [](eng::Object& o) { o.add<game::rotate_around>().speed = 2; }, 60, 10, turn(-20, kY)},
      {"rotate_around1 turns the other way about z",
       [](eng::Object& o) { o.add<game::rotate_around1>().speed = 2; }, 30, 10, turn(-20, kZ)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& o = world().create("prop");
    row.add(o);
    frames(row.frames, 1.0 / row.fps);
    EXPECT_TRUE(sameRotation(o.transform.localRotation(), row.expected));
    world().destroy(o);
    frame();
  }
}

TEST_F(RotatorsTest, PerFrameRotatorsTurnAboutTheirOwnAxes) {
  // Under a parent turned a quarter about x, the child's own z axis is the world's -y.
  eng::Object& parent = world().create("parent");
  parent.transform.setLocalRotation(turn(90, kX));
  eng::Object& prop = world().create("prop", &parent);
  prop.transform.setLocalRotation(turn(90, kY));  // its own z now lies along the parent's x
  prop.add<game::RoutateObject>().speed = 45;
  frame();
  EXPECT_TRUE(sameRotation(prop.transform.localRotation(), turn(90, kY) * turn(45, kZ)));
}

TEST_F(RotatorsTest, TumbleTurnsAboutTheRightAxisThenTheNewForwardAxisInGameTime) {
  eng::Object& parent = world().create("parent");
  parent.transform.setLocalRotation(turn(90, kY));
  eng::Object& prop = world().create("prop", &parent);
  prop.transform.setLocalPosition({1, 2, 3});
  prop.transform.setLocalRotation(turn(30, kZ));
  prop.add<game::A_RotateAround>();
  const glm::vec3 where = prop.transform.position();
  // In world terms: a turn about the world direction the prop's right axis points in, then about
  // the direction its forward axis points in after that.
  const glm::quat start = prop.transform.rotation();
  const glm::quat afterRight = turn(30, start * kX) * start;
  const glm::quat expected = turn(30, afterRight * kZ) * afterRight;
  // A third of a second is 30 degrees at a quarter turn per second.
  frame(1.0 / 3.0);
  EXPECT_TRUE(sameRotation(prop.transform.rotation(), expected));
  EXPECT_NEAR(glm::distance(prop.transform.position(), where), 0.f, 1e-6f);
}

}  // namespace
