// Colliders on moving bodies that can only be in trigger pairs are kept out of Box2D's broadphase
// and met by physics itself: what the game sees of them must not change.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

namespace {

using test::Body;
using test::ContactEvent;
using test::Shape;

struct ShelfTest : test::PhysicsFixture {
  int count(const std::string& who, const std::string& what, const std::string& other) const {
    int n = 0;
    for (const ContactEvent& e : events) n += e.who == who && e.what == what && e.other == other;
    return n;
  }
};

constexpr uint16_t kBall = 0x0002, kZone = 0x0004, kFloor = 0x0008;

// A ball that meets only a trigger falls through where the floor will be; the floor appears and
// the ball lands on it; the floor goes and the ball falls on. All the while it is in the zone, one
// contact from start to end, wherever physics keeps the ball.
TEST_F(ShelfTest, ABodyThatMetOnlyTriggersCollidesOnceASolidItMasksAppears) {
  eng::Object& zone = make("zone", {0.f, 0.f}, Shape::Box, {20.f, 20.f}, true);
  zone.get<eng::Collider2D>()->setCategoryBits(kZone);
  zone.get<eng::Collider2D>()->setMaskBits(kBall);
  eng::Object& floor = make("floor", {0.f, -3.f}, Shape::Box, {4.f, 1.f}, false);
  floor.get<eng::Collider2D>()->setCategoryBits(kFloor);
  floor.get<eng::Collider2D>()->setMaskBits(kBall);
  floor.setActive(false);
  eng::Object& ball = make("ball", {0.f, 4.f}, Shape::Circle, {1.f, 1.f}, false, Body::Dynamic);
  ball.get<eng::Collider2D>()->setCategoryBits(kBall);
  ball.get<eng::Collider2D>()->setMaskBits(kZone | kFloor);

  steps(10);  // about 1.1 units down: still well above the floor's place
  EXPECT_GT(ball.transform.position().y, 2.f);
  floor.setActive(true);
  steps(100);
  EXPECT_NEAR(ball.transform.position().y, -2.f, 0.05f) << "resting on the floor's top at -2.5";
  EXPECT_EQ(count("ball", "collisionEnter", "floor"), 1);

  floor.setActive(false);
  steps(100);  // past the zone's bottom at -10
  EXPECT_LT(ball.transform.position().y, -11.f);
  EXPECT_EQ(count("ball", "triggerEnter", "zone"), 1);
  EXPECT_EQ(count("ball", "triggerExit", "zone"), 1);
  EXPECT_EQ(count("zone", "triggerEnter", "ball"), 1);
  EXPECT_EQ(count("zone", "triggerExit", "ball"), 1);
  ASSERT_FALSE(of("ball").empty());
  EXPECT_EQ(of("ball").back().what, "triggerExit");
}

// The same impulse moves two like bodies alike, one whose capsule meets nothing and one whose
// capsule meets everything: the mass counts every part wherever the fixtures are kept.
TEST_F(ShelfTest, MassComesFromEveryPartOfAKeptOutCollider) {
  eng::Object& loner = make("loner", {0.f, 0.f}, Shape::Capsule, {2.f, 0.6f}, false, Body::Dynamic);
  loner.get<eng::Collider2D>()->setMaskBits(0);
  eng::Object& mixer = make("mixer", {10.f, 0.f}, Shape::Capsule, {2.f, 0.6f}, false, Body::Dynamic);
  for (eng::Object* o : {&loner, &mixer}) {
    auto* rb = o->get<eng::Rigidbody2D>();
    rb->setGravityScale(0.f);
    rb->setUseAutoMass(true);
  }
  steps(1);
  for (eng::Object* o : {&loner, &mixer}) o->get<eng::Rigidbody2D>()->addForce({3.f, 0.f}, eng::ForceMode2D::Impulse);
  steps(1);
  const float v = mixer.get<eng::Rigidbody2D>()->velocity().x;
  EXPECT_GT(v, 0.f);
  EXPECT_LT(v, 3.f) << "heavier than Box2D's unit mass for a body without fixtures";
  EXPECT_FLOAT_EQ(loner.get<eng::Rigidbody2D>()->velocity().x, v);
}

// Queries see triggers on moving bodies, where the last step left them.
TEST_F(ShelfTest, QueriesFindTriggersOnMovingBodiesWhereTheyAre) {
  eng::Object& ring = make("ring", {3.f, 0.f}, Shape::Circle, {1.f, 1.f}, true, Body::Kinematic);
  ring.get<eng::Rigidbody2D>()->setVelocity({0.f, 5.f});
  make("box", {6.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
  steps(10);  // the ring is at y = 1
  eng::Physics2D& p = engine.physics;
  ASSERT_NEAR(ring.transform.position().y, 1.f, 1e-4f);
  EXPECT_EQ(p.overlapPoint({3.f, 1.1f}), ring.get<eng::Collider2D>());
  EXPECT_EQ(p.overlapPoint({3.f, 0.f}), nullptr) << "not where it started";
  EXPECT_EQ(p.overlapCircle({3.8f, 1.f}, 0.4f), ring.get<eng::Collider2D>());
  EXPECT_EQ(p.overlapPoint({3.f, 1.1f}, 0x0002), nullptr) << "filtered out by the mask";
  EXPECT_TRUE(ring.get<eng::Collider2D>()->overlapPoint({3.f, 1.4f}));
  EXPECT_FALSE(ring.get<eng::Collider2D>()->overlapPoint({3.f, 0.f}));

  const eng::RaycastHit2D hit = p.raycast({0.f, 1.f}, {1.f, 0.f});
  EXPECT_EQ(hit.collider, ring.get<eng::Collider2D>()) << "nearer than the box behind it";
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
  ring.get<eng::Rigidbody2D>()->setVelocity({0.f, 0.f});
  ring.transform.setLocalPosition({8.f, 0.f, 0.f});  // behind the box now
  steps(1);
  EXPECT_EQ(p.raycast({0.f, 0.f}, {1.f, 0.f}).collider, world().find("box")->get<eng::Collider2D>());
  EXPECT_EQ(p.raycast({0.f, 0.f}, {1.f, 0.f}, INFINITY, 0x0001).collider, world().find("box")->get<eng::Collider2D>());
}

}  // namespace
