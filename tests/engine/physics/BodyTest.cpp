/*
 * Runs bodies through the physics step and checks where they end up, which contacts they report
 * and what spatial queries find. The fixture builds objects, advances the simulation with steps()
 * and gathers contact events in one list, which the tests filter by receiver and kind. Steps come
 * at 50 to the second, and the expected positions are worked out from that. Both the Box2D-backed
 * Rigidbody2D and the separate Rigidbody, which moves its transform in three dimensions, are
 * covered.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"

namespace {

using test::Body;
using test::ContactEvent;
using test::Shape;

struct BodyTest : test::PhysicsFixture {
  // Counts the events that one object received of one kind; each comparison adds 0 or 1.
  int count(const std::string& who, const std::string& what) const {
    int n = 0;
    for (const ContactEvent& e : events) n += e.who == who && e.what == what;
    return n;
  }
};

// Ways of putting body and collider together. The order of adding them, or placing them on
// different objects, must not change how the ball falls or what it reports.
struct FallCase {
  const char* name;
  enum Setup { BodyFirstInBuiltScene, BodyAddedAfterCollider, ColliderOnChild } setup;
};

// A ball of radius 0.5 dropped from y = 3 onto a box whose top is at y = 0.5.
TEST_F(BodyTest, DynamicBallFallsOntoAStaticBoxAndRestsThere) {
  const FallCase cases[] = {
      {"body added before its collider, in a built scene", FallCase::BodyFirstInBuiltScene},
      {"body added after its collider: the collider moves onto it", FallCase::BodyAddedAfterCollider},
      {"collider on a child of the body's object", FallCase::ColliderOnChild},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    make("ground", {0.f, 0.f}, Shape::Box, {4.f, 1.f}, false);
    eng::Object* ball = nullptr;
    switch (c.setup) {
      case FallCase::BodyFirstInBuiltScene:
        // The body is added while the ball has no collider yet, and both are added between
        // beginBuild() and endBuild().
        world().beginBuild();
        ball = &world().create("ball");
        ball->transform.setLocalPosition({0.f, 3.f, 0.f});
        addBody(*ball, Body::Dynamic);
        ball->add<eng::CircleCollider2D>().setRadius(0.5f);
        log(*ball);
        world().endBuild();
        break;
      case FallCase::BodyAddedAfterCollider:
        ball = &make("ball", {0.f, 3.f}, Shape::Circle, {1.f, 1.f}, false);
        addBody(*ball, Body::Dynamic);
        break;
      case FallCase::ColliderOnChild:
        ball = &world().create("ball");
        ball->transform.setLocalPosition({0.f, 3.f, 0.f});
        addBody(*ball, Body::Dynamic);
        // The body's object gets a log of its own because it has no collider: the contact must be
        // reported to it as well as to the child that carries the shape.
        log(*ball);
        make("ballShape", {0.f, 0.f}, Shape::Circle, {1.f, 1.f}, false, Body::None, ball);
        break;
    }
    // 2.5 s. At 9.81 units/s² the fall of 2 units, from y = 3 to y = 1, takes about 0.64 s or 32
    // steps, which leaves some 90 steps at rest for the stays counted below.
    steps(125);

    auto& rb = *ball->get<eng::Rigidbody2D>();
    EXPECT_NEAR(ball->transform.position().y, 1.f, 0.03f) << "resting on the box (Box2D keeps a skin of 0.01)";
    EXPECT_NEAR(ball->transform.position().x, 0.f, 1e-4f);
    // Compared without a tolerance: after a step, transform and body must hold the same position,
    // not merely close ones.
    EXPECT_EQ(glm::vec2(ball->transform.position()), rb.position());
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_EQ(count("ball", "collisionEnter"), 1);
    EXPECT_EQ(count("ball", "collisionExit"), 0);
    EXPECT_GT(count("ball", "collisionStay"), 50);
    EXPECT_EQ(count("ground", "collisionEnter"), 1);
    if (c.setup == FallCase::ColliderOnChild) {
      EXPECT_EQ(count("ballShape", "collisionEnter"), 1);
    }

    const auto& hit = ball->get<test::ContactLog>()->firstCollision;
    ASSERT_TRUE(hit.has_value());
    // In the ball's record, collider is the other side's, the ground's, while otherRigidbody is
    // the ball's own body.
    EXPECT_EQ(&hit->collider->object(), world().find("ground"));
    EXPECT_EQ(hit->otherRigidbody, &rb);
    ASSERT_GE(hit->contactCount, 1);
    EXPECT_NEAR(hit->contacts[0].normal.y, 1.f, 1e-4f) << "from the ground into the ball";
    EXPECT_NEAR(hit->contacts[0].point.y, 0.5f, 0.05f);
    // The ball lands at about 6.3 units/s downwards, so zero minus its velocity points up; 4
    // leaves a wide margin.
    EXPECT_GT(hit->relativeVelocity.y, 4.f) << "the ground's velocity minus the falling ball's";
    const auto& felt = world().find("ground")->get<test::ContactLog>()->firstCollision;
    ASSERT_TRUE(felt.has_value());
    // The same contact seen from the other side: its normal is reversed, so it points from the
    // ball into the ground.
    EXPECT_NEAR(felt->contacts[0].normal.y, -1.f, 1e-4f);
  }
}

// A pair touches only if each side's mask contains the other's category. Half against half gives
// 0x0008 & 0x0004 = 0, so they pass through each other; half and jug accept one another. The wall
// keeps its default category, which the halves' mask does not contain.
TEST_F(BodyTest, HalvesMaskedToTheJugPassThroughEachOtherAndWallsButReachTheJug) {
  constexpr uint16_t kHalf = 0x0004, kJug = 0x0008;
  auto half = [&](const char* name, float x, float vx) -> eng::Object& {
    eng::Object& o = make(name, {x, 0.f}, Shape::Circle, {0.5f, 0.5f}, false, Body::Dynamic);
    auto& col = *o.get<eng::Collider2D>();
    col.setCategoryBits(kHalf);
    col.setMaskBits(kJug);
    auto& rb = *o.get<eng::Rigidbody2D>();
    // Without gravity the path is a straight line, so any change of velocity would have to come
    // from a contact.
    rb.setGravityScale(0.f);
    rb.setVelocity({vx, 0.f});
    return o;
  };
  eng::Object& left = half("left", -1.f, 2.f);
  eng::Object& right = half("right", 1.f, -2.f);
  make("wall", {0.f, 0.f}, Shape::Box, {0.2f, 3.f}, false);
  eng::Object& jug = make("jug", {1.8f, 0.f}, Shape::Circle, {0.6f, 0.6f}, true);
  jug.get<eng::Collider2D>()->setCategoryBits(kJug);
  jug.get<eng::Collider2D>()->setMaskBits(kHalf);

  // 75 steps are 1.5 s, so each half travels 3 units: left from -1 to 2, right from 1 to -2. Left
  // ends inside the jug, which is why no exit is expected; right starts clear of the jug and moves
  // away from it.
  steps(75);
  EXPECT_NEAR(left.transform.position().x, 2.f, 1e-3f);
  EXPECT_NEAR(right.transform.position().x, -2.f, 1e-3f);
  EXPECT_EQ(left.get<eng::Rigidbody2D>()->velocity(), glm::vec2(2.f, 0.f));
  EXPECT_EQ(right.get<eng::Rigidbody2D>()->velocity(), glm::vec2(-2.f, 0.f));
  std::vector<std::string> seen;
  // Stays are left out, since their number depends only on how long the overlap lasts.
  for (const ContactEvent& e : events)
    if (e.what.ends_with("Enter") || e.what.ends_with("Exit")) seen.push_back(e.who + " " + e.what + " " + e.other);
  EXPECT_EQ(seen, (std::vector<std::string>{"left triggerEnter jug", "jug triggerEnter left"}));
}

struct FlightCase {
  const char* name;
  glm::vec3 velocity;
  bool useGravity;
  bool isKinematic;
  glm::vec3 expected;  // after one second, from (0, 0, 1)
  float tolerance;     // the step's integration error
};

TEST_F(BodyTest, TheThreeDimensionalBodyMovesItsTransformByVelocityAndGravity) {
  // In the first row y should be 2 - 4.905 = -2.905. Stepping at 0.02 s is off by about 9.81 *
  // 0.02 / 2 = 0.098 after one second, within the 0.15 allowed. The kinematic row allows 0, so its
  // transform must not move at all.
  const FlightCase cases[] = {
      {"thrown up and sideways, falling", {2.f, 2.f, 0.f}, true, false, {2.f, 2.f - 9.81f / 2, 1.f}, 0.15f},
      {"without gravity it drifts, in z as well", {1.f, 0.f, 1.f}, false, false, {1.f, 0.f, 2.f}, 1e-4f},
      {"kinematic: velocity does not move it", {2.f, 2.f, 0.f}, true, true, {0.f, 0.f, 1.f}, 0.f},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    eng::Object& o = world().create("piece");
    o.transform.setLocalPosition({0.f, 0.f, 1.f});
    auto& rb = o.add<eng::Rigidbody>();
    rb.velocity = c.velocity;
    rb.useGravity = c.useGravity;
    rb.isKinematic = c.isKinematic;
    steps(50);
    const glm::vec3 p = o.transform.position();
    EXPECT_NEAR(p.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(p.y, c.expected.y, c.tolerance);
    EXPECT_NEAR(p.z, c.expected.z, c.tolerance);
  }
}

struct QueryCase {
  const char* name;
  std::function<eng::Collider2D*(eng::Physics2D&)> query;
  const char* expected;  // the object hit, or "" for none
};

TEST_F(BodyTest, QueriesFindCollidersByPointCircleAndRay) {
  make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
  make("ring", {3.f, 0.f}, Shape::Circle, {1.f, 1.f}, true).get<eng::Collider2D>()->setCategoryBits(0x0002);
  // No step has run since the objects were made, so their placement is handed to the physics here,
  // before the queries.
  engine.physics.syncTransforms();
  const QueryCase cases[] = {
      {"point inside the box",
       [](auto& p) {
         return p.overlapPoint({0.2f, 0.2f});
       },
       "box"},
      {"point in empty space",
       [](auto& p) {
         return p.overlapPoint({2.f, 2.f});
       },
       ""},
      {"point in a trigger",
       [](auto& p) {
         return p.overlapPoint({3.f, 0.1f});
       },
       "ring"},
      {"point filtered out by the mask",
       [](auto& p) {
         return p.overlapPoint({0.f, 0.f}, 0x0002);
       },
       ""},
      {"circle reaching the box's edge",
       [](auto& p) {
         // Reaches from x = 1 to 0.4, past the box's face at 0.5. The next circle spans 1.3 to 1.9
         // and falls short of both shapes.
         return p.overlapCircle({1.f, 0.f}, 0.6f);
       },
       "box"},
      {"circle between the two",
       [](auto& p) {
         return p.overlapCircle({1.6f, 0.f}, 0.3f);
       },
       ""},
      {"ray: the nearest hit",
       [](auto& p) {
         return p.raycast({-5.f, 0.f}, {1.f, 0.f}).collider;
       },
       "box"},
      {"ray with a mask passes the box",
       [](auto& p) {
         return p.raycast({-5.f, 0.f}, {1.f, 0.f}, INFINITY, 0x0002).collider;
       },
       "ring"},
      {"ray too short",
       [](auto& p) {
         // The box's face is 4.5 units from the start, so a ray of length 4 stops at x = -1.
         return p.raycast({-5.f, 0.f}, {1.f, 0.f}, 4.f).collider;
       },
       ""},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Collider2D* hit = c.query(engine.physics);
    EXPECT_EQ(hit ? hit->object().name() : std::string(), c.expected);
  }
  // The direction has length 2, yet the distance is expected in world units, from -5 to -0.5, not
  // in multiples of the direction.
  const eng::RaycastHit2D hit = engine.physics.raycast({-5.f, 0.f}, {2.f, 0.f});
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_EQ(hit.normal, glm::vec2(-1.f, 0.f));

  // Far from every body, a collider is not moved in Box2D by the step; a query still finds it there.
  world().find("box")->transform.setLocalPosition({0.f, 6.f, 0.f});
  steps(1);
  // The old place must be empty too: finding the box only at its new position would not rule out a
  // stale shape left behind.
  EXPECT_EQ(engine.physics.overlapPoint({0.f, 0.f}), nullptr);
  ASSERT_NE(engine.physics.overlapPoint({0.f, 6.f}), nullptr);
  EXPECT_EQ(engine.physics.raycast({-5.f, 6.f}, {1.f, 0.f}).collider, engine.physics.overlapPoint({0.f, 6.f}));
}

}  // namespace
