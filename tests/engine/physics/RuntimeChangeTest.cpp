// Settings changed while the game runs: each reaches Box2D at the next step, a body or collider
// nobody touched is not looked at again, and a change undone before the step leaves Box2D alone.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

namespace {

using test::Body;
using test::ContactEvent;
using test::Shape;

// Pushes its body with a constant force before every step.
struct Push : eng::ComponentOf<Push> {
  // Reads the body through the owning object on every call, so the component needs a Rigidbody2D
  // beside it.
  void fixedUpdate() override { object().get<eng::Rigidbody2D>()->addForce({1.f, 0.f}); }
};

// The lookups dereference what findAny and get return, so a name must exist and carry the wanted
// component. The collider type asked for may be the base eng::Collider2D when only a setting
// shared by the shapes is needed.
struct RuntimeChangeTest : test::PhysicsFixture {
  eng::Physics2D& physics() { return *eng::Physics2D::current(); }
  bool hit(glm::vec2 at, uint16_t mask = 0xFFFF) { return physics().overlapPoint(at, mask) != nullptr; }
  eng::Rigidbody2D& rbOf(const char* name) { return *world().findAny(name)->get<eng::Rigidbody2D>(); }
  template <class C>
  C& colliderOf(const char* name) {
    return *world().findAny(name)->get<C>();
  }
};

// One setting to change at run time. The seen check runs twice, once a step after setup and once a
// step after the change, and must turn from false to true; a check that already held at the start
// would prove nothing.
struct ChangeCase {
  const char* name;
  std::function<void(RuntimeChangeTest&)> setup;
  std::function<void(RuntimeChangeTest&)> change;
  std::function<bool(RuntimeChangeTest&)> seen;  // does the simulation show the new setting?
};

TEST_F(RuntimeChangeTest, ASettingChangedAtRunTimeReachesBox2DAtTheNextStep) {
  using T = RuntimeChangeTest;
  // The ball is made at y = 5, so even the small drop of a single step counts as falling.
  const auto fell = [](T& t) { return t.rbOf("ball").position().y < 5.f; };
  const auto ball = [](T& t, Body body) -> eng::Rigidbody2D& {
    return *t.make("ball", {0.f, 5.f}, Shape::Circle, {1.f, 1.f}, false, body).get<eng::Rigidbody2D>();
  };
  const ChangeCase cases[] = {
      {"box size",
       [](T& t) {
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
       },
       [](T& t) {
         t.colliderOf<eng::BoxCollider2D>("box").setSize({4.f, 1.f});
       },
       [](T& t) {
         // The unit box reaches x = 0.5 and misses this point; at 4 wide it reaches x = 2 and
         // covers it.
         return t.hit({1.5f, 0.f});
       }},
      {"circle radius",
       [](T& t) {
         t.make("disc", {0.f, 0.f}, Shape::Circle, {1.f, 1.f}, false);
       },
       [](T& t) { t.colliderOf<eng::CircleCollider2D>("disc").setRadius(2.f); },
       [](T& t) {
         // The size passed to make is a diameter, so the disc starts with radius 0.5 and grows
         // past 1.5 only with the new radius of 2.
         return t.hit({1.5f, 0.f});
       }},
      {"offset",
       [](T& t) {
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
       },
       [](T& t) {
         t.colliderOf<eng::Collider2D>("box").setOffset({3.f, 0.f});
       },
       [](T& t) {
         // Both halves matter: the box must be found around x = 3, and its old place must be
         // empty, or a leftover shape would go unnoticed.
         return t.hit({3.f, 0.f}) && !t.hit({0.f, 0.f});
       }},
      {"capsule direction",
       [](T& t) {
         t.make("pill", {0.f, 0.f}, Shape::Capsule, {0.5f, 3.f}, false);
       },
       [](T& t) { t.colliderOf<eng::CapsuleCollider2D>("pill").setDirection(eng::CapsuleDirection2D::Horizontal); },
       // Ends rounded across a tall capsule: a circle as wide as it is tall.
       [](T& t) {
         // Upright, the pill is only 0.25 wide on each side of its axis; turned, its rounding
         // radius is 1.5, so x = 0.7 falls inside.
         return t.hit({0.7f, 0.f});
       }},
      {"category bits",
       [](T& t) {
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
       },
       [](T& t) { t.colliderOf<eng::Collider2D>("box").setCategoryBits(0x0004); },
       [](T& t) {
         // The query mask names only the new category, so the box stays hidden from it until the
         // bits change.
         return t.hit({0.f, 0.f}, 0x0004);
       }},
      {"mask bits: an overlap that the filter now refuses ends",
       [](T& t) {
         // Both shapes sit at the origin, so the contact is already running when the mask is
         // cleared, and the box's last recorded event has to become the exit.
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
         t.make("probe", {0.f, 0.f}, Shape::Circle, {1.f, 1.f}, true, Body::Kinematic);
       },
       [](T& t) { t.colliderOf<eng::Collider2D>("box").setMaskBits(0); },
       [](T& t) { return !t.of("box").empty() && t.of("box").back().what == "triggerExit"; }},
      {"trigger flag: a box that was a trigger pushes the ball lodged in it",
       [](T& t) {
         // The ground's top is at 0.5 and the ball's lowest point at 0.7 - 0.5 = 0.2, so they
         // overlap by 0.3. With gravity off, only the push out of the solid box can raise the
         // ball.
         t.make("ground", {0.f, 0.f}, Shape::Box, {4.f, 1.f}, true);
         t.make("ball", {0.f, 0.7f}, Shape::Circle, {1.f, 1.f}, false, Body::Dynamic)
             .get<eng::Rigidbody2D>()
             ->setGravityScale(0.f);
       },
       [](T& t) { t.colliderOf<eng::Collider2D>("ground").setIsTrigger(false); },
       [](T& t) { return t.rbOf("ball").position().y > 0.7f; }},
      {"body type", [&](T& t) { ball(t, Body::Static); },
       [](T& t) { t.rbOf("ball").setBodyType(eng::RigidbodyType2D::Dynamic); }, fell},
      {"simulated", [&](T& t) { ball(t, Body::Dynamic).setSimulated(false); },
       [](T& t) { t.rbOf("ball").setSimulated(true); }, fell},
      {"gravity scale", [&](T& t) { ball(t, Body::Dynamic).setGravityScale(0.f); },
       [](T& t) { t.rbOf("ball").setGravityScale(1.f); }, fell},
      {"mass: the same force speeds a heavier body less",
       [&](T& t) {
         // Gravity is turned off and Push acts in both steps, the one before the change and the
         // one after, so the speed shows which mass each step used. Had the mass stayed at 1, it
         // would be 0.04.
         eng::Rigidbody2D& rb = ball(t, Body::Dynamic);
         rb.setGravityScale(0.f);
         rb.object().add<Push>();
       },
       [](T& t) { t.rbOf("ball").setMass(4.f); },
       // A step of 1 N: 0.02 units/s on 1 kg, then 0.005 more on 4 kg.
       [](T& t) { return std::abs(t.rbOf("ball").velocity().x - 0.025f) < 1e-5f; }},
      {"scale of a body's own object",
       [](T& t) {
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false, Body::Static);
       },
       [](T& t) {
         // Half the width goes from 0.5 to 1.5, which brings x = 1.2 inside.
         t.world().findAny("box")->transform.setLocalScale({3.f, 1.f, 1.f});
       },
       [](T& t) {
         return t.hit({1.2f, 0.f});
       }},
      {"world scale of a collider, from its parent",
       [](T& t) {
         // The box's own local scale stays untouched, so the wider shape can come only from the
         // parent's scale.
         eng::Object& parent = t.world().create("parent");
         t.make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false, Body::None, &parent);
       },
       [](T& t) {
         t.world().findAny("parent")->transform.setLocalScale({3.f, 1.f, 1.f});
       },
       [](T& t) {
         return t.hit({1.2f, 0.f});
       }},
  };
  // The cases share names such as "box" and "ball", and one of them reads the recorded events, so
  // both the world and the event list are emptied before each setup.
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    c.setup(*this);
    steps(1);
    EXPECT_FALSE(c.seen(*this)) << "before the change";
    c.change(*this);
    steps(1);
    EXPECT_TRUE(c.seen(*this)) << "one step after the change";
  }
}

// Compares the physics counters over quiet steps and then after single changes, so needless work
// shows up even when the simulation would look the same.
TEST_F(RuntimeChangeTest, BodiesAndCollidersNobodyChangedAreNotLookedAtAgain) {
  for (int i = 0; i < 5; ++i) {
    const float x = 3.f * float(i);
    make("loose" + std::to_string(i), {x, 0.f}, Shape::Box, {1.f, 1.f}, true);
    make("mover" + std::to_string(i), {x, 2.f}, Shape::Capsule, {0.5f, 1.f}, true, Body::Kinematic)
        .add<test::Mover>()
        .perStep = {0.01f, 0.f};
  }
  // The new objects must have been taken in before the baseline is copied, or their first setup
  // would be counted as a change.
  steps(2);
  const eng::Physics2D::Counters before = physics().counters();
  steps(10);
  EXPECT_EQ(physics().counters().configsApplied, before.configsApplied) << "moving is not a change of settings";
  EXPECT_EQ(physics().counters().collidersRefreshed, before.collidersRefreshed) << "nor of shape";

  // Two colliders and one body change here. Running three steps instead of one shows that a change
  // is applied once and not again in each later step.
  colliderOf<eng::BoxCollider2D>("loose3").setSize({2.f, 1.f});
  colliderOf<eng::Collider2D>("mover1").setMaskBits(0x0001);
  rbOf("mover4").setDrag(1.f);
  steps(3);
  EXPECT_EQ(physics().counters().collidersRefreshed, before.collidersRefreshed + 2) << "each changed collider, once";
  EXPECT_EQ(physics().counters().configsApplied, before.configsApplied + 1) << "the changed body, once";

  world().findAny("loose0")->transform.setLocalScale({2.f, 2.f, 1.f});
  steps(3);
  // The total runs on from the same baseline: the two earlier refreshes plus one for loose0.
  EXPECT_EQ(physics().counters().collidersRefreshed, before.collidersRefreshed + 3) << "a new scale, once";
}

TEST_F(RuntimeChangeTest, AChangeUndoneBeforeTheStepLeavesTheContactGoing) {
  make("box", {0.f, 0.f}, Shape::Box, {1.f, 1.f}, false);
  eng::Rigidbody2D& probe =
      *make("probe", {0.f, 0.f}, Shape::Circle, {1.f, 1.f}, true, Body::Kinematic).get<eng::Rigidbody2D>();
  auto& filter = colliderOf<eng::Collider2D>("box");
  // The contact has to be under way before the settings are flipped, so that later steps hold
  // stays and not an enter.
  steps(2);
  // Applied, either would end the contact: a new type ends all of a body's contacts, and the mask
  // would refuse the probe.
  probe.setBodyType(eng::RigidbodyType2D::Static);
  probe.setBodyType(eng::RigidbodyType2D::Kinematic);
  filter.setMaskBits(0);
  filter.setMaskBits(eng::kAllCategories);
  // Taken after the flips but before the next step, so the events from changedAt + 1 on are those
  // of the three steps that follow.
  const int changedAt = step();
  steps(3);
  int stays = 0;
  for (const ContactEvent& e : since(changedAt + 1)) {
    EXPECT_EQ(e.what, "triggerStay") << e.who << " at step " << e.step;
    stays += e.who == "box";
  }
  // The loop alone would pass with no events at all; the count demands one stay of the box in each
  // of the three steps.
  EXPECT_EQ(stays, 3);
}

}  // namespace
