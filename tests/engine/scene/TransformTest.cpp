/*
 * Compares the world values a transform returns with the same values worked out afresh by the
 * walked functions, which use local values and parents alone. expectWalked() does this for one
 * object, while the tests move, turn, scale and re-parent a few small trees between reads. The
 * last test counts refreshes instead, to show that reads do no needless work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "support/EngineFixture.h"

namespace {

// The world values as walking up the parents gives them, from the local values alone: the cache
// must return these, to float rounding, however the reads and writes interleave. (A stale value is
// off by far more than rounding: these transforms move by whole units.)
glm::vec3 walkedPosition(const eng::Object& o) {
  glm::vec3 p = o.transform.localPosition();
  for (const eng::Object* a = o.parent(); a; a = a->parent()) {
    const eng::Transform& t = a->transform;
    // Scales, turns, then moves, which is the order of the matrix product in walkedMatrix(). For
    // mid under root, (1.5, 0.25) scaled by 2 is (3, 0.5), turned by 30 degrees about (2.35,
    // 1.93), and moved by (10, -4) about (12.35, -2.07).
    p = t.localRotation() * (p * t.localScale()) + t.localPosition();
  }
  return p;
}
glm::quat walkedRotation(const eng::Object& o) {
  const glm::quat& r = o.transform.localRotation();
  // The parent's turn stands on the left because it applies after the child's own; swapping the
  // two gives another rotation in general.
  return o.parent() ? walkedRotation(*o.parent()) * r : r;
}
glm::vec3 walkedScale(const eng::Object& o) {
  const glm::vec3& s = o.transform.localScale();
  // A plain product per axis, with rotation left out. Under a turned, unevenly scaled parent no
  // such vector describes the full map, so expectWalked() checks the matrix on its own.
  return o.parent() ? walkedScale(*o.parent()) * s : s;
}
glm::mat4 walkedMatrix(const eng::Object& o) {
  const eng::Transform& t = o.transform;
  const glm::mat4 m = glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.f), t.localScale());
  return o.parent() ? walkedMatrix(*o.parent()) * m : m;
}

template <int N>
bool near(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  // The margin is 1e-5 for expected values up to 1 in size and grows with them beyond that: for b
  // = 12 it is 1.2e-4. The expected value therefore goes second.
  for (int i = 0; i < N; ++i)
    if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.f, std::abs(b[i]))) return false;
  return true;
}
bool near(const glm::quat& a, const glm::quat& b) { return near(glm::vec4(a.x, a.y, a.z, a.w), glm::vec4(b.x, b.y, b.z, b.w)); }
bool near(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    if (!near(a[c], b[c])) return false;
  return true;
}

void expectWalked(const eng::Object& o) {
  SCOPED_TRACE(o.name());
  const eng::Transform& t = o.transform;
  EXPECT_TRUE(near(t.position(), walkedPosition(o))) << "position";
  EXPECT_TRUE(near(t.rotation(), walkedRotation(o))) << "rotation";
  EXPECT_TRUE(near(t.lossyScale(), walkedScale(o))) << "lossy scale";
  EXPECT_TRUE(near(t.localToWorld(), walkedMatrix(o))) << "matrix";
  EXPECT_TRUE(near(t.worldToLocal(), glm::inverse(walkedMatrix(o)))) << "inverse matrix";
  EXPECT_TRUE(near(t.inverseTransformPoint(t.position()), glm::vec3(0.f))) << "the inverse map of its own place";
}

glm::quat turnZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)); }

// root -> mid -> leaf, and a second root with a child of its own; all placed off the identity so
// that every term of the composition counts.
struct TransformTest : test::EngineFixture {
  // Members are initialised in the order they are declared, so a parent has to stand above its
  // children here. world() can be used already, as it comes from the base class.
  eng::Object& root = at(world().create("root"), {10.f, -4.f, 0.f}, 30.f, {2.f, 2.f, 1.f});
  eng::Object& mid = at(world().create("mid", &root), {1.5f, 0.25f, 0.f}, -70.f, {1.f, 0.5f, 1.f});
  eng::Object& leaf = at(world().create("leaf", &mid), {0.3f, 2.f, 1.f}, 12.5f, {3.f, 1.f, 1.f});
  eng::Object& other = at(world().create("other"), {-6.f, 1.f, 0.f}, 45.f, {0.5f, 0.5f, 1.f});
  eng::Object& otherChild = at(world().create("otherChild", &other), {2.f, 0.f, 0.f}, 0.f, {1.f, 1.f, 1.f});
  // A root that only moves, as a scrolling container does, and a turned, scaled child under it.
  eng::Object& slide = at(world().create("slide"), {0.f, 5.f, 0.f}, 0.f, {1.f, 1.f, 1.f});
  eng::Object& onSlide = at(world().create("onSlide", &slide), {1.f, -2.f, 0.f}, 20.f, {2.f, 0.5f, 1.f});

  static eng::Object& at(eng::Object& o, glm::vec3 p, float degrees, glm::vec3 s) {
    o.transform.setLocalPosition(p);
    o.transform.setLocalRotation(turnZ(degrees));
    o.transform.setLocalScale(s);
    return o;
  }
  void expectAllWalked() {
    for (const eng::Object* o : {&root, &mid, &leaf, &other, &otherChild, &slide, &onSlide}) expectWalked(*o);
  }
};

TEST_F(TransformTest, WorldValuesFollowEveryChangeAboveThemHoweverReadsInterleave) {
  struct Step {
    const char* name;
    std::function<void()> change;
    // A read can itself bring cached values up to date, so reading more than the row lists could
    // hide a change that failed to reach further down.
    std::vector<eng::Object*> readAfter;  // only these are read before the next step
  };
  const Step steps[] = {
      {"the root moves",
       [&] {
         root.transform.setLocalPosition({3.f, 7.f, 0.f});
       },
       {&leaf}},
      // Read from the leaf alone, the ancestors in between must still take the next change down.
      {"then the middle one turns", [&] { mid.transform.rotateZ(33.f); }, {&leaf}},
      {"the root scales",
       [&] {
         root.transform.setLocalScale({1.f, 3.f, 1.f});
       },
       {&mid}},
      {"the leaf, read last, after the middle one", [] {}, {&leaf}},
      {"two ancestors change in one frame",
       [&] {
         root.transform.setLocalRotation(turnZ(-15.f));
         mid.transform.translate({0.f, -1.f, 0.5f});
       },
       {&leaf}},
      {"the leaf moves under the other root, keeping its world placement", [&] { leaf.setParent(&other); }, {&leaf}},
      {"its new parent turns", [&] { other.transform.setLocalAngleZ(-120.f); }, {&leaf}},
      {"its old parent moves, which no longer concerns it",
       [&] {
         mid.transform.setLocalPosition({9.f, 9.f, 9.f});
       },
       {&leaf, &mid}},
      {"it becomes a root, keeping its local values", [&] { leaf.setParent(nullptr, false); }, {&leaf}},
      {"and goes back under the middle one", [&] { leaf.setParent(&mid, false); }, {&leaf}},
      {"the leaf is placed in the world",
       [&] {
         leaf.transform.setPosition({-2.f, 5.f, 0.f});
       },
       {&leaf}},
      {"and turned in the world", [&] { leaf.transform.setRotation(turnZ(200.f)); }, {&leaf}},
      {"the sliding root moves", [&] { slide.transform.translate({0.f, -0.75f, 0.f}); }, {&onSlide}},
      {"a leaf goes under the turned child on the slide", [&] { leaf.setParent(&onSlide); }, {&leaf}},
      {"and the slide starts to turn", [&] { slide.transform.rotateZ(10.f); }, {&leaf, &onSlide}},
  };
  // Fills the caches, so that the first change meets values that can go stale.
  expectAllWalked();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    for (const eng::Object* o : step.readAfter) expectWalked(*o);
  }
  // Takes in the objects no step lists, such as otherChild, whose parent was turned many steps
  // back.
  expectAllWalked();
}

TEST_F(TransformTest, AWorldOffsetMovesTheWorldPlaceByItUnderAnyParents) {
  const glm::vec3 offset{0.5f, -1.25f, 0.f};
  // Under turned and scaled parents, under one that only moves, and at the root.
  for (eng::Object* o : {&leaf, &onSlide, &other}) {
    SCOPED_TRACE(o->name());
    // Both are held by value, so the move cannot alter what it is compared with.
    const glm::vec3 was = o->transform.position();
    const glm::quat turned = o->transform.rotation();
    // The offset has to be carried into the parent's space, not the object's own: other is a root
    // turned by 45 degrees and scaled by 0.5, yet it goes from (-6, 1) to (-5.5, -0.25), the plain
    // sum.
    o->transform.translateInWorld(offset);
    EXPECT_TRUE(near(o->transform.position(), was + offset));
    EXPECT_TRUE(near(o->transform.rotation(), turned)) << "a move turns nothing";
    expectWalked(*o);
  }
}

TEST_F(TransformTest, AReadRecomputesOnlyWhatChangedSinceTheLastRead) {
  // The counts come in the order root, mid, leaf, other, otherChild, so index 2 below is the leaf
  // and index 3 its later parent.
  const auto refreshes = [&] {
    std::vector<unsigned> n;
    for (const eng::Object* o : {&root, &mid, &leaf, &other, &otherChild}) n.push_back(o->transform.refreshes());
    return n;
  };
  const auto readAll = [&] {
    for (const eng::Object* o : {&root, &mid, &leaf, &other, &otherChild}) {
      (void)o->transform.position();
      (void)o->transform.rotation();
      (void)o->transform.localToWorld();
    }
  };
  // The first read may refresh anything; from here on the difference from warm counts, not the
  // numbers themselves.
  readAll();
  const std::vector<unsigned> warm = refreshes();

  readAll();
  EXPECT_EQ(refreshes(), warm) << "a clean read works nothing out again";

  root.transform.setLocalPosition(root.transform.localPosition());
  mid.transform.setLocalScale(mid.transform.localScale());
  readAll();
  EXPECT_EQ(refreshes(), warm) << "writing back the value already there marks nothing";

  for (int i = 0; i < 3; ++i) mid.transform.translate({0.1f, 0.f, 0.f});
  readAll();
  readAll();
  // mid was moved and leaf hangs below it, so both go up by one; root lies above the change, and
  // other and otherChild are in another tree.
  const std::vector<unsigned> expected{warm[0], warm[1] + 1, warm[2] + 1, warm[3], warm[4]};
  EXPECT_EQ(refreshes(), expected) << "the moved subtree once each, however many writes and reads; the rest not";

  leaf.setParent(&other, false);
  readAll();
  // The leaf stood at warm[2] + 1 before the new parent, so this asks for warm[2] + 2.
  EXPECT_EQ(leaf.transform.refreshes(), expected[2] + 1) << "a new parent refreshes the child";
  EXPECT_EQ(other.transform.refreshes(), warm[3]) << "and not the parent";
}

}  // namespace
