/*
 * Checks the object tree: the order in which components are visited, and what moving an object
 * within the tree does to its placement, sibling index and activity. Visit components write a line
 * for each hook into a shared list, which the tests empty and compare with the lines expected.
 * Several tests are tables of steps applied to the same objects, so a row starts from the tree the
 * row before it left. The transform tests instead compare numbers worked out by hand, within a
 * small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Lines = std::vector<std::string>;

// Appends to a list it does not own, so the order of lines across several objects is the order in
// which their hooks ran.
struct Visit : eng::ComponentOf<Visit> {
  Visit(Lines* out, std::string name) : out(out), who(std::move(name)) {}
  Lines* out;
  std::string who;
  void fixedUpdate() override { out->push_back("fixed " + who); }
  void update() override { out->push_back("update " + who); }
  void lateUpdate() override { out->push_back("late " + who); }
  void onEnable() override { out->push_back("onEnable " + who); }
  void onDisable() override { out->push_back("onDisable " + who); }
};

// "a b c" -> the three passes of one frame with one fixed step, in that order.
Lines passes(const std::string& order) {
  // For "a b" this gives fixed a, fixed b, update a, update b, late a, late b: a pass goes through
  // the whole tree before the next begins. The stream is made anew for each pass because reading
  // uses it up.
  Lines out;
  for (const char* pass : {"fixed ", "update ", "late "}) {
    std::istringstream in(order);
    for (std::string who; in >> who;) out.push_back(pass + who);
  }
  return out;
}

// Compares axis by axis with a tolerance, as turns and scales in floats seldom land on exact
// values.
void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << ", axis " << i;
}

struct HierarchyTest : EngineFixture {
  Lines out;
};

TEST_F(HierarchyTest, PassesVisitTheHierarchyDepthFirstInSiblingOrder) {
  // Made in an order unlike the hierarchy's: a, e, b, c (under b), d.
  eng::Object& a = world().create("a");
  eng::Object& e = world().create("e");
  eng::Object& b = world().create("b", &a);
  eng::Object& c = world().create("c", &b);
  eng::Object& d = world().create("d", &a);
  // Two components on one object show that an object's components run in the order added, and
  // before its children's.
  a.add<Visit>(&out, "a1");
  a.add<Visit>(&out, "a2");
  for (eng::Object* o : {&b, &c, &d, &e}) o->add<Visit>(&out, o->name());
  struct Step {
    const char* name;
    std::function<void()> change;
    std::string order;
  };
  // Each change is made on top of the ones before it, so a row's expected order includes all
  // earlier moves.
  const Step steps[] = {
      {"as built", [] {}, "a1 a2 b c d e"},
      {"d moved to the front", [&] { d.setSiblingIndex(0); }, "a1 a2 d b c e"},
      {"c moved under e", [&] { c.setParent(&e); }, "a1 a2 d b e c"},
      {"a component added later goes after its object's others", [&] { a.add<Visit>(&out, "a3"); },
       "a1 a2 a3 d b e c"},
      {"an object made a root goes after the other roots", [&] { b.setParent(nullptr); }, "a1 a2 a3 d e c b"},
      {"a deactivated and reactivated object keeps its place",
       [&] {
         d.setActive(false);
         d.setActive(true);
       },
       "a1 a2 a3 d e c b"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // Cleared after the change and not before it, because switching d off and on writes onDisable
    // and onEnable lines that are no part of the passes.
    out.clear();
    frame(0.02);  // exactly one fixed step
    EXPECT_EQ(out, passes(step.order));
  }
}

// Each row moves a root child under a parent and out again. When the world placement is kept, the
// local values must absorb the parent's: for the parent at (1, 1), turned 90 and scaled 2, the
// offset (4, 4) turns back to (4, -4) and halves to (2, -2). When the local values are kept, the
// child moves instead: (5, 5) doubles to (10, 10), turns to (-10, 10) and shifts by (2, 3) to (-8,
// 13), with its angle at 10 + 90 = 100.
TEST_F(HierarchyTest, SetParentKeepsTheWorldPlacementUnlessToldNotTo) {
  struct Row {
    const char* name;
    glm::vec3 parentAt;
    float parentAngle;
    float parentScale;
    bool keepWorld;
    glm::vec3 local;
    glm::vec3 world;
    float worldAngle;
    float lossyScale;
  };
  // The child starts as a root at (5, 5), turned 10 degrees, scale 1.
  const Row rows[] = {
      {"under a moved parent", {2, 3, 0}, 0, 1, true, {3, 2, 0}, {5, 5, 0}, 10, 1},
      {"under a turned parent", {0, 0, 0}, 90, 1, true, {5, -5, 0}, {5, 5, 0}, 10, 1},
      {"under a scaled parent", {1, 1, 0}, 0, 2, true, {2, 2, 0}, {5, 5, 0}, 10, 1},
      {"under a moved, turned and scaled parent", {1, 1, 0}, 90, 2, true, {2, -2, 0}, {5, 5, 0}, 10, 1},
      {"keeping the local values instead", {2, 3, 0}, 90, 2, false, {5, 5, 0}, {-8, 13, 0}, 100, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& parent = world().create("parent");
    parent.transform.setLocalPosition(row.parentAt);
    parent.transform.setLocalAngleZ(row.parentAngle);
    parent.transform.setLocalScale(glm::vec3(row.parentScale, row.parentScale, 1.f));
    eng::Object& child = world().create("child");
    child.transform.setLocalPosition({5, 5, 0});
    child.transform.setLocalAngleZ(10);

    child.setParent(&parent, row.keepWorld);
    expectNear(child.transform.localPosition(), row.local, "local position");
    expectNear(child.transform.position(), row.world, "world position");
    EXPECT_NEAR(child.transform.angleZ(), row.worldAngle, 1e-3);
    EXPECT_NEAR(child.transform.lossyScale().x, row.lossyScale, 1e-5);

    // And back out to the root, keeping the world placement it has now.
    child.setParent(nullptr);
    // A root has no parent to undo, so its local position must equal the world position it had
    // under the parent.
    expectNear(child.transform.localPosition(), row.world, "back at the root");
    EXPECT_NEAR(child.transform.angleZ(), row.worldAngle, 1e-3);
    EXPECT_NEAR(child.transform.localScale().x, row.lossyScale, 1e-5);
    world().destroy(parent);
    // The child is a root again by now, so destroying the parent does not take it along and it
    // needs its own call.
    world().destroy(child);
    frame();
  }
}

TEST_F(HierarchyTest, WorldAndLocalConversionsComposeTranslationRotationAndScale) {
  // Parent at (10, 0) turned 90 degrees and scaled 2; child at local (1, 0) turned 30 and
  // stretched 3 along its own x.
  eng::Object& parent = world().create("parent");
  parent.transform.setLocalPosition({10, 0, 0});
  parent.transform.setLocalAngleZ(90);
  parent.transform.setLocalScale({2, 2, 1});
  eng::Object& child = world().create("child", &parent);
  child.transform.setLocalPosition({1, 0, 0});
  child.transform.setLocalAngleZ(30);
  child.transform.setLocalScale({3, 1, 1});
  // A reference, so it follows the later setPosition and setAngleZ calls on the child.
  const eng::Transform& t = child.transform;
  const float c30 = std::sqrt(3.f) / 2;
  // The child's (1, 0): stretched (3, 0), turned (3 c30, 1.5), moved (1 + 3 c30, 1.5); then the
  // parent's scale (2 + 6 c30, 3), turn (-3, 2 + 6 c30) and move (7, 2 + 6 c30).
  const glm::vec3 tip{7.f, 2.f + 6.f * c30, 0.f};
  struct Row {
    const char* name;
    glm::vec3 got;
    glm::vec3 want;
  };
  // The got values are computed while this array is built, before the child is moved below. For
  // the world position, the local (1, 0) doubles to (2, 0), turns to (0, 2) and shifts to (10, 2).
  // The axes carry the sum of both turns, 30 + 90 = 120 degrees, and the lossy scale along x is 2
  // times 3.
  const Row rows[] = {
      {"world position", t.position(), {10, 2, 0}},
      {"a point of the child's space in the world", t.transformPoint({1, 0, 0}), tip},
      {"and back", t.inverseTransformPoint(tip), {1, 0, 0}},
      {"the same through the matrix", glm::vec3(t.localToWorld() * glm::vec4(1, 0, 0, 1)), tip},
      {"the inverse matrix", glm::vec3(t.worldToLocal() * glm::vec4(tip, 1)), {1, 0, 0}},
      {"the child's position seen from the parent", parent.transform.inverseTransformPoint(t.position()), {1, 0, 0}},
      {"right axis, turned 120 degrees", t.right(), {-0.5f, c30, 0}},
      {"up axis, turned 210 degrees", t.up(), {-c30, -0.5f, 0}},
      {"lossy scale", t.lossyScale(), {6, 2, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    expectNear(row.got, row.want, row.name);
  }
  EXPECT_NEAR(t.angleZ(), 120.f, 1e-3);

  child.transform.setPosition({10, 4, 0});
  // Worked backwards through the parent: (10, 4) less (10, 0) is (0, 4), turned back by 90 it is
  // (4, 0), and halved it is (2, 0).
  expectNear(child.transform.localPosition(), {2, 0, 0}, "setPosition under the parent");
  child.transform.setAngleZ(45);
  // The parent already gives 90 degrees, so a world angle of 45 leaves -45 for the child.
  EXPECT_NEAR(child.transform.localAngleZ(), -45.f, 1e-3);
}

TEST_F(HierarchyTest, SiblingOrderIsTheOrderOfChildren) {
  eng::Object& parent = world().create("parent");
  eng::Object& a = world().create("a", &parent);
  eng::Object& b = world().create("b", &parent);
  eng::Object& c = world().create("c", &parent);
  eng::Object& d = world().create("d");
  // Reads the children afresh at each call and joins their names with spaces, so a whole order
  // compares as one string.
  auto names = [&] {
    std::string s;
    for (const eng::Object* o : parent.children()) s += (s.empty() ? "" : " ") + o->name();
    return s;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    std::string order;
    int indexOfC;
  };
  // The rows build on each other. An index out of range is clamped, so 99 puts c last and -5 puts
  // b first. When a leaves "b a c d", c slides from index 2 to 1.
  const Step steps[] = {
      {"in the order made", [] {}, "a b c", 2},
      {"c to the front", [&] { c.setSiblingIndex(0); }, "c a b", 0},
      {"an index past the end means the end", [&] { c.setSiblingIndex(99); }, "a b c", 2},
      {"a negative index means the front", [&] { b.setSiblingIndex(-5); }, "b a c", 2},
      {"a new child goes last", [&] { d.setParent(&parent); }, "b a c d", 2},
      {"a child that leaves closes the gap", [&] { a.setParent(nullptr); }, "b c d", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(names(), step.order);
    EXPECT_EQ(c.siblingIndex(), step.indexOfC);
  }
  EXPECT_EQ(parent.find("d"), &d);
  // The world lookup takes a path from a root, while the parent's takes the name of its child.
  EXPECT_EQ(world().find("parent/c"), &c);
  EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(HierarchyTest, ReparentingFollowsTheNewAncestorsActivity) {
  eng::Object& on = world().create("on");
  eng::Object& off = world().create("off");
  off.setActive(false);
  eng::Object& child = world().create("child", &on);
  child.add<Visit>(&out, "child");
  struct Step {
    const char* name;
    eng::Object* newParent;
    bool active;
    Lines hooks;
  };
  // Every move crosses between active and inactive ancestors, so each must bring exactly one hook,
  // and a repeated or lost call fails the comparison.
  const Step steps[] = {
      {"under an inactive parent", &off, false, {"onDisable child"}},
      {"to the root", nullptr, true, {"onEnable child"}},
      {"under an inactive parent again", &off, false, {"onDisable child"}},
      {"under an active one", &on, true, {"onEnable child"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Also drops the onEnable line that adding the component to an active object wrote before the
    // first row.
    out.clear();
    child.setParent(step.newParent);
    EXPECT_EQ(out, step.hooks);
    EXPECT_EQ(child.activeInHierarchy(), step.active);
    // Only the ancestors differ between rows; the child's own flag must stay set, or it could not
    // come back to life under an active parent.
    EXPECT_TRUE(child.activeSelf());
  }
}

}  // namespace
