/*
 * Drives the blade with pointer events given in world units and reads the velocity that Cut sets
 * on its body. Each event is converted to screen pixels and passed to one engine tick, so the
 * input, the blade's reaction and the movement all happen within that call.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/fx/Cut.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Type = eng::PointerEvent::Type;

// The camera sees 5.625 x 10 units about the origin on a 1080 x 1920 screen: 192 pixels a unit.
struct CutTest : EngineFixture {
  eng::Object* blade = nullptr;
  eng::Rigidbody2D* body = nullptr;
  game::Cut* cut = nullptr;

  void SetUp() override {
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;
    mainCamera(5);
    blade = &world().create("blade");
    body = &blade->add<eng::Rigidbody2D>();
    // A kinematic body moves by its velocity alone, without gravity, so a blade at zero velocity
    // stays put.
    body->setBodyType(eng::RigidbodyType2D::Kinematic);
    blade->add<eng::CircleCollider2D>().setRadius(0.2f);
    cut = &blade->add<game::Cut>();
  }
  // The origin is the middle of the screen, so world (2, 0) becomes pixel (924, 960).
  static glm::vec2 screenOf(glm::vec2 world) { return {540 + world.x * 192, 960 + world.y * 192}; }
  void pointer(Type type, glm::vec2 world) {
    eng::FrameInput in;
    in.pointer.push_back({type, screenOf(world)});
    engine.tick(in);
  }
};

TEST_F(CutTest, WhileHeldTheBladeHeadsForThePointerAtAHundredUnitsASecond) {
  struct Row {
    const char* name;
    glm::vec2 pointer;
    glm::vec2 velocity;
  };
  const Row rows[] = {
      {"to the right", {2, 0}, {100, 0}},
      {"up and to the left", {-1.5f, 1.5f}, {-70.7107f, 70.7107f}},
      {"on the blade itself: no direction to follow", {0, 0}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The direction runs from the blade to the pointer, so the blade goes back to the origin for
    // each row. For (-1.5, 1.5) the unit direction is (-0.7071, 0.7071), times 100.
    blade->transform.setLocalPosition({0, 0, 0});
    pointer(Type::Down, row.pointer);
    EXPECT_NEAR(cut->mousePosition.x, row.pointer.x, 1e-4f);
    EXPECT_NEAR(cut->mousePosition.y, row.pointer.y, 1e-4f);
    EXPECT_NEAR(body->velocity().x, row.velocity.x, 1e-3f);
    EXPECT_NEAR(body->velocity().y, row.velocity.y, 1e-3f);
    pointer(Type::Up, row.pointer);
    frame();
  }
}

TEST_F(CutTest, ReleasingTheButtonStopsTheBladeDead) {
  pointer(Type::Down, {2, 0});
  frames(3);  // held: moving right
  const float x = blade->transform.position().x;
  // Shows that the blade was moving, without which the checks for stopping would prove nothing.
  EXPECT_GT(x, 0.f);
  pointer(Type::Up, {2, 0});
  EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
  const glm::vec3 stopped = blade->transform.position();
  frames(30);
  EXPECT_EQ(blade->transform.position(), stopped);
  EXPECT_EQ(body->velocity(), glm::vec2(0, 0));
}

}  // namespace
