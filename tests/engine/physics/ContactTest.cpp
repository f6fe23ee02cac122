/*
 * Checks the enter, stay and exit events that overlapping colliders send to both sides, and how
 * these hold up when a collider is switched off, blinks, or is destroyed in the middle of a
 * contact. The fixture's objects append to one shared event list, each entry stamped with the
 * number of its step; the tests read it by receiver with of() or from a given step on with
 * since(). A contact's first step brings both an enter and a stay, so n steps of overlap give n +
 * 1 events per receiver. Where the order between receivers is not part of the rule, the names are
 * sorted before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace {

using test::Body;
using test::ContactEvent;
using test::Shape;

struct ContactTest : test::PhysicsFixture {};

struct PassCase {
  const char* name;
  Shape moverShape;
  glm::vec2 moverSize;
  bool moverTrigger;
  Body moverBody;
  bool movedByParent;  // the mover has no motion of its own: its container scrolls
  Body stillBody;
  bool stillTrigger;
  // First part of the expected event names, "trigger" or "collision": one trigger in the pair is
  // enough to make it a trigger contact.
  const char* kind;
};

// A mover crosses a still collider from x = -3 to x = +3 at 0.1 units a step.
TEST_F(ContactTest, PassingThroughGivesOneEnterAStayEachStepAndOneExit) {
  const PassCase cases[] = {
      {"kinematic trigger moved by its transform past a static trigger",
       Shape::Box,
       {1, 1},
       true,
       Body::Kinematic,
       false,
       Body::None,
       true,
       "trigger"},
      {"static trigger carried by its container past a kinematic trigger",
       Shape::Circle,
       {1, 1},
       true,
       Body::None,
       true,
       Body::Kinematic,
       true,
       "trigger"},
      {"capsule of three fixtures across a trigger",
       Shape::Capsule,
       {2, 0.6f},
       true,
       Body::Kinematic,
       false,
       Body::None,
       true,
       "trigger"},
      {"kinematic past kinematic", Shape::Box, {1, 1}, true, Body::Kinematic, false, Body::Kinematic, true, "trigger"},
      {"kinematic trigger past a solid static body",
       Shape::Box,
       {1, 1},
       true,
       Body::Kinematic,
       false,
       Body::Static,
       false,
       "trigger"},
      {"solid dynamic body on its velocity through a static trigger",
       Shape::Circle,
       {1, 1},
       false,
       Body::Dynamic,
       false,
       Body::None,
       true,
       "trigger"},
      {"solid kinematic body through a solid static one",
       Shape::Box,
       {1, 1},
       false,
       Body::Kinematic,
       false,
       Body::None,
       false,
       "collision"},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    eng::Object* parent = nullptr;
    // Local to the container when there is one: the container then starts at -3 and the mover sits
    // at its origin, so the world path is the same in every row.
    glm::vec2 start{-3.f, 0.f};
    if (c.movedByParent) {
      parent = &world().create("container");
      parent->transform.setLocalPosition(glm::vec3(start, 0.f));
      parent->add<test::Mover>().perStep = {0.1f, 0.f};
      start = {0.f, 0.f};
    }
    eng::Object& mover = make("mover", start, c.moverShape, c.moverSize, c.moverTrigger, c.moverBody, parent);
    if (c.moverBody == Body::Dynamic) {
      auto* rb = mover.get<eng::Rigidbody2D>();
      rb->setGravityScale(0.f);
      // 5 units/s at 50 steps a second is 0.1 a step, the same pace as the rows driven by Mover.
      rb->setVelocity({5.f, 0.f});
    } else if (!c.movedByParent) {
      mover.add<test::Mover>().perStep = {0.1f, 0.f};
    }
    make("still", {0.f, 0.f}, Shape::Box, {1, 1}, c.stillTrigger, c.stillBody);

    // 60 steps of 0.1 are 6 units, from -3 to 3. The mover starts and ends clear of the still box,
    // so both the enter and the exit fall within the run.
    steps(60);
    EXPECT_NEAR(mover.transform.position().x, 3.f, 1e-3f);
    expectOneVisit("mover", c.kind, "still");
    expectOneVisit("still", c.kind, "mover");
    // front() may not be called on an empty list, so the test stops here if either side heard
    // nothing.
    ASSERT_FALSE(of("mover").empty() || of("still").empty());
    EXPECT_EQ(of("mover").front().step, of("still").front().step);
  }
}

// Pairs in which neither side has a dynamic or kinematic body. Moving the transform of such a
// collider, even right through the other, does not make it count as a moving body.
struct QuietCase {
  const char* name;
  Body first, second;
  bool moveSecond;
};

TEST_F(ContactTest, TwoCollidersWithoutADynamicOrKinematicBodyReportNothing) {
  const QuietCase cases[] = {
      {"two static triggers overlapping", Body::None, Body::None, false},
      {"a static trigger moved through another", Body::None, Body::None, true},
      {"a static Rigidbody2D against a collider without a body", Body::Static, Body::None, true},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    make("first", {0.f, 0.f}, Shape::Box, {1, 1}, true, c.first);
    eng::Object& second = make("second", {c.moveSecond ? -3.f : 0.f, 0.f}, Shape::Circle, {1, 1}, true, c.second);
    if (c.moveSecond) second.add<test::Mover>().perStep = {0.1f, 0.f};
    steps(60);
    // The message is only evaluated when the expectation fails, that is when there is at least one
    // event, so front() is not reached on an empty list.
    EXPECT_TRUE(events.empty()) << events.size() << " events, the first: " << events.front().what;
  }
}

// A contact is cut off from either side, by its collider or by its whole object, and then
// restored. exitsTo is in sorted order because the names gathered are sorted before the
// comparison.
struct SwitchOffCase {
  const char* name;
  const char* target;  // "mover" or "still"
  bool deactivate;     // the object goes inactive instead of the collider being switched off
  std::vector<std::string> exitsTo;
};

TEST_F(ContactTest, SwitchingOffMidContactEndsItAtTheNextStepAndOnlyThere) {
  const SwitchOffCase cases[] = {
      {"the kinematic side's collider switched off", "mover", false, {"mover", "still"}},
      {"the static side's collider switched off", "still", false, {"mover", "still"}},
      // An inactive object hears nothing; the other side still gets its exit.
      {"the kinematic side's object deactivated", "mover", true, {"still"}},
  };
  for (const SwitchOffCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    // A capsule is made of several fixtures, so switching it off ends several Box2D contacts at
    // once; each receiver must still get a single exit.
    make("mover", {0.2f, 0.f}, Shape::Capsule, {0.5f, 2.f}, true, Body::Kinematic);
    make("still", {0.f, 0.f}, Shape::Box, {1, 1}, true);
    steps(3);
    ASSERT_EQ(of("mover").size(), 4u);  // enter, then a stay in each of the three steps

    eng::Object& target = *world().find(c.target);
    auto switchTo = [&](bool on) {
      if (c.deactivate) {
        target.setActive(on);
      } else {
        target.get<eng::Collider2D>()->setEnabled(on);
      }
    };
    switchTo(false);
    // Number of the last step that has run; whatever the switch causes has to carry the number off
    // + 1.
    const int off = step();
    EXPECT_TRUE(since(off + 1).empty()) << "nothing before the next step";
    // One step would be enough for the exit. The other five show that it is not repeated and that
    // no stay follows it.
    steps(6);
    std::vector<std::string> exits;
    for (const ContactEvent& e : since(off + 1)) {
      EXPECT_EQ(e.what, "triggerExit") << e.who;
      EXPECT_EQ(e.step, off + 1) << e.who;
      exits.push_back(e.who);
    }
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, c.exitsTo);

    switchTo(true);
    // Switching back on starts a new contact: the next step gives an enter and a stay to both
    // sides, including the object that was inactive and missed its exit.
    const int on = step();
    steps(1);
    std::vector<std::string> again;
    for (const ContactEvent& e : since(on + 1)) again.push_back(e.who + " " + e.what);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<std::string>{"mover triggerEnter", "mover triggerStay", "still triggerEnter",
                                               "still triggerStay"}));
  }
}

// Ways of taking the mover out and putting it back without a step in between.
struct BlinkCase {
  const char* name;
  std::function<void(eng::Object& mover, bool on)> toggle;
};

// Box2D ends and refinds the contacts of each of these; nothing observed the gap.
TEST_F(ContactTest, OffAndOnAgainBetweenTwoStepsKeepsTheContactGoing) {
  const BlinkCase cases[] = {
      {"collider switched off and on", [](eng::Object& m, bool on) { m.get<eng::Collider2D>()->setEnabled(on); }},
      {"body taken out of the simulation and back",
       [](eng::Object& m, bool on) {
         // Synced on each call: otherwise the off and the on could cancel out before either was
         // applied, and the row would not test the gap.
         m.get<eng::Rigidbody2D>()->setSimulated(on);
         eng::Engine::get().physics.syncTransforms();  // applied now, not at the next step
       }},
      {"object deactivated and activated", [](eng::Object& m, bool on) { m.setActive(on); }},
  };
  for (const BlinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().destroyAllExceptKept();
    events.clear();
    eng::Object& mover = make("mover", {0.2f, 0.f}, Shape::Box, {1, 1}, true, Body::Kinematic);
    make("still", {0.f, 0.f}, Shape::Box, {1, 1}, true);
    steps(2);
    c.toggle(mover, false);
    c.toggle(mover, true);
    steps(3);
    std::vector<std::string> moverSaw;
    for (const ContactEvent& e : of("mover")) moverSaw.push_back(e.what);
    // Two steps before the blink give an enter and two stays, three steps after it give three
    // stays. An exit or a second enter would mean that the gap was noticed.
    EXPECT_EQ(moverSaw, (std::vector<std::string>{"triggerEnter", "triggerStay", "triggerStay", "triggerStay",
                                                  "triggerStay", "triggerStay"}));
  }
}

// The doomed object disappears during a contact, by a direct call, from inside the dispatch of
// events, or through a scene reload. The survivor is owed exactly one exit; the doomed object gets
// none.
struct DestroyCase {
  const char* name;
  const char* doomed;
  const char* survivor;
  enum How { FromTest, FromSurvivorsStay, SceneReload } how;
};

TEST_F(ContactTest, DestroyingAnObjectMidContactGivesOnlyTheSurvivorItsExit) {
  const DestroyCase cases[] = {
      {"the kinematic side destroyed", "mover", "still", DestroyCase::FromTest},
      {"the static side destroyed", "still", "mover", DestroyCase::FromTest},
      {"destroyed by the survivor's own stay hook", "still", "mover", DestroyCase::FromSurvivorsStay},
      {"scene reload with the survivor kept across it", "still", "mover", DestroyCase::SceneReload},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroys every root, also one marked to be kept across loads, which destroyAllExceptKept()
    // would leave in place. The loop runs over a copy of the list, so it does not depend on what
    // destroy() does to the world's own.
    for (eng::Object* r : std::vector<eng::Object*>(world().roots())) world().destroy(*r);
    frame(0);  // a frame of no time: no step, only the deferred destruction
    events.clear();
    eng::Object& mover = make("mover", {0.f, 0.3f}, Shape::Capsule, {2.f, 0.5f}, true, Body::Kinematic);
    make("still", {0.f, 0.f}, Shape::Circle, {1, 1}, true);
    // Set only for the reload row, where the survivor has to outlive destroyAllExceptKept().
    mover.keepAcrossLoads = c.how == DestroyCase::SceneReload;
    steps(2);
    ASSERT_EQ(of(c.survivor).size(), 3u);

    eng::Object& doomed = *world().find(c.doomed);
    // Splits the list by position, so only events added after this point are sorted into the
    // survivor's and the doomed object's.
    const size_t before = events.size();
    switch (c.how) {
      case DestroyCase::FromTest: world().destroy(doomed); break;
      case DestroyCase::FromSurvivorsStay:
        // Only sets a flag: the destruction happens in the next step, while stays are being
        // dispatched. That is why the survivor sees one more stay before its exit, unlike in the
        // other rows.
        world().find(c.survivor)->get<test::ContactLog>()->destroyOtherOnStay = true;
        break;
      case DestroyCase::SceneReload: world().destroyAllExceptKept(); break;
    }
    steps(5);
    std::vector<std::string> survivorSaw, doomedSaw;
    for (size_t i = before; i < events.size(); ++i)
      (events[i].who == c.survivor ? survivorSaw : doomedSaw).push_back(events[i].what);
    if (c.how == DestroyCase::FromSurvivorsStay) {
      EXPECT_EQ(survivorSaw, (std::vector<std::string>{"triggerStay", "triggerExit"}));
      // Its own stay of that step may come before the survivor's hook destroys it; nothing after.
      EXPECT_LE(doomedSaw.size(), 1u);
      for (const std::string& w : doomedSaw) EXPECT_EQ(w, "triggerStay");
    } else {
      EXPECT_EQ(survivorSaw, (std::vector<std::string>{"triggerExit"}));
      EXPECT_TRUE(doomedSaw.empty());
    }
    EXPECT_EQ(world().find(c.doomed), nullptr);
  }
}

// The mover jumps in one step from overlapping A and B to overlapping B and C.
TEST_F(ContactTest, AStepDispatchesAllBeginsThenAllStaysThenAllEnds) {
  // The mover covers x from -1.5 to -0.5, overlapping A in full and B, which spans -1.1 to 2.3. At
  // 2.5 it covers 2 to 3, which overlaps the end of B and all of C but no longer A. The still
  // triggers overlap one another too, but without bodies they report nothing.
  eng::Object& mover = make("mover", {-1.f, 0.f}, Shape::Box, {1, 1}, true, Body::Kinematic);
  make("A", {-1.f, 0.f}, Shape::Box, {1, 1}, true);
  make("B", {0.6f, 0.f}, Shape::Box, {3.4f, 1}, true);
  make("C", {2.5f, 0.f}, Shape::Box, {1, 1}, true);
  steps(2);
  glm::vec3 at = mover.transform.localPosition();
  at.x = 2.5f;
  mover.transform.setLocalPosition(at);
  // The number of the step about to run, taken beforehand so that since() returns that step's
  // events alone.
  const int jump = step() + 1;
  steps(1);

  std::vector<std::string> order;
  for (const ContactEvent& e : since(jump)) order.push_back(e.what);
  const std::vector<std::string> kinds{"triggerEnter", "triggerStay", "triggerExit"};
  // Position of an event's kind in the expected order. Sorting is checked by this rank only, so
  // the order of receivers within one kind stays free.
  auto rank = [&](const std::string& w) { return std::find(kinds.begin(), kinds.end(), w) - kinds.begin(); };
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [&](auto& x, auto& y) { return rank(x) < rank(y); }))
      << "begins, then stays, then ends, over every receiver of the step";

  std::vector<std::string> moverSaw;
  for (const ContactEvent& e : since(jump))
    if (e.who == "mover") moverSaw.push_back(e.what + " " + e.other);
  std::sort(moverSaw.begin(), moverSaw.end());
  // C enters and stays in the same step, A exits without another stay, and B, overlapped before
  // and after the jump, only stays.
  EXPECT_EQ(moverSaw, (std::vector<std::string>{"triggerEnter C", "triggerExit A", "triggerStay B", "triggerStay C"}));
}

}  // namespace
