/*
 * Checks a component that flies its object to a tagged marker in a corner of the view. Adding the
 * component places the marker; the frames after that carry the flyer towards it. The fixture
 * therefore makes the camera and the marker first, and the tests read the target's position after
 * the flyer has been set up.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/fx/moveTowardsTop.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct moveTowardsTopTest : EngineFixture {
  eng::Object* marker = nullptr;

  void SetUp() override {
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;
    // The camera stands off the origin, so a corner worked out without its position would come out
    // wrong.
    mainCamera(5, {1, 2, -10});
    marker = &world().create("corner");
    marker->setTag("Target22");
  }
};

TEST_F(moveTowardsTopTest, OnCreationTheCornerMarkerGoesToTheTopRightOfTheView) {
  eng::Object& flyer = world().create("flyer");
  auto& m = flyer.add<game::moveTowardsTop>();
  EXPECT_EQ(m.target.get(), marker);
  // The view is 5.625 x 10 units about the camera: (0.9, 0.95) lies 0.4 and 0.45 of it from the centre.
  const glm::vec3 p = marker->transform.position();
  // With the camera at (1, 2), the marker belongs at (1 + 2.25, 2 + 4.5) = (3.25, 6.5).
  EXPECT_NEAR(p.x, 1 + 0.4f * 5.625f, 1e-5f);
  EXPECT_NEAR(p.y, 2 + 0.45f * 10.f, 1e-5f);
}

TEST_F(moveTowardsTopTest, FliesStraightAtFortyUnitsASecondAndStopsOnTheTargetWithoutOvershooting) {
  struct Row {
    const char* name;
    glm::vec3 start;
    double dt;
  };
  const Row rows[] = {
      {"far, 60 fps", {-30, -40, 0}, 1.0 / 60},
      {"far, 30 fps", {-30, -40, 0}, 1.0 / 30},
      {"frames longer than the last stretch", {2, 4, -9}, 1.0 / 3},
      {"already there", {0, 0, 0}, 1.0 / 60},  // replaced by the target's place below
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& flyer = world().create("flyer");
    flyer.add<game::moveTowardsTop>();
    // Read after the component is added, because adding it moves the marker.
    const glm::vec3 target = marker->transform.position();
    flyer.transform.setLocalPosition(std::string_view(row.name) == "already there" ? target : row.start);

    glm::vec3 toTarget = target - flyer.transform.position();
    // Normalizing a zero vector would divide by zero, so a flyer that starts on the target gets a
    // zero heading.
    const glm::vec3 heading = glm::length(toTarget) > 0 ? glm::normalize(toTarget) : glm::vec3(0);
    bool arrived = false;
    // The frame limit ends the loop if the flyer never lands.
    for (int i = 0; i < 600 && !arrived; ++i) {
      const float before = glm::length(toTarget);
      frame(row.dt);
      toTarget = target - flyer.transform.position();
      const float after = glm::length(toTarget);
      // Arrival means a distance of exactly zero, so the last step has to land on the target
      // itself.
      arrived = after == 0.f;
      if (!arrived) {
        // Straight at it: still ahead along the first heading, nearer by exactly one step.
        EXPECT_GT(glm::dot(toTarget, heading), 0.f);
        EXPECT_NEAR(before - after, 40.f * float(row.dt), 1e-3f);
      }
    }
    ASSERT_TRUE(arrived);
    // Further frames show that the flyer rests there and doesn't swing back and forth about the
    // target.
    frames(10, row.dt);
    EXPECT_EQ(flyer.transform.position(), target);
    world().destroy(flyer);
    frame();
  }
}

TEST_F(moveTowardsTopTest, WithoutACornerMarkerItSaysSoAndStaysPut) {
  world().destroy(*marker);
  frame();
  eng::Object& flyer = world().create("flyer");
  flyer.transform.setLocalPosition({3, 3, 0});
  flyer.add<game::moveTowardsTop>();
  frames(5);
  EXPECT_EQ(flyer.transform.position(), glm::vec3(3, 3, 0));
  EXPECT_TRUE(engine.log.contains("Target22"));
}

}  // namespace
