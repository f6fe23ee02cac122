// The grid that finds the bodies near a collider without one: every box that overlaps a query
// must be reported (repeats and extras are allowed, misses are not), wherever the boxes are and
// however big.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/physics/ProbeGrid.h"
#include "engine/physics/CircleCollider2D.h"
#include "PhysicsFixture.h"

namespace {

struct Box {
  glm::vec2 lo, hi;
};

bool overlaps(const Box& a, const Box& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

// A small deterministic generator, so a failure names the same boxes every run.
struct Lcg {
  uint32_t s = 12345;
  float next(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
  }
};

TEST(ProbeGridTest, ReportsEveryOverlappingBoxForBoxesAndQueriesOfEverySize) {
  struct Row {
    const char* name;
    float spread;   // boxes lie in [-spread, spread]
    float maxSize;  // and are up to this big
  };
  const Row rows[] = {
      {"bodies of a metre in a screen", 10.f, 1.5f},
      {"across cell edges at negative coordinates", 3.f, 4.f},
      {"boxes bigger than the grid takes", 40.f, 120.f},
      {"far from the origin", 1e5f, 2.f},
      {"past the grid's last cell, where all share one", 2e7f, 2.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Lcg rng;
    std::vector<Box> boxes;
    eng::detail::ProbeGrid grid;
    for (int round = 0; round < 3; ++round) {  // rebuilt each step, as physics does
      boxes.clear();
      grid.clear();
      for (uint32_t i = 0; i < 200; ++i) {
        const glm::vec2 lo{rng.next(-row.spread, row.spread), rng.next(-row.spread, row.spread)};
        const Box b{lo, lo + glm::vec2(rng.next(0.f, row.maxSize), rng.next(0.f, row.maxSize))};
        boxes.push_back(b);
        grid.add(i, b.lo, b.hi);
      }
      grid.finish();
      for (int q = 0; q < 300; ++q) {
        const glm::vec2 lo{rng.next(-row.spread, row.spread), rng.next(-row.spread, row.spread)};
        const Box query{lo, lo + glm::vec2(rng.next(0.f, 2.f * row.maxSize), rng.next(0.f, 2.f * row.maxSize))};
        std::set<uint32_t> reported;
        grid.query(query.lo, query.hi, [&](uint32_t i) { reported.insert(i); });
        // A second box beside or apart from the first, as a body's old place is from its new one.
        const glm::vec2 shift{rng.next(-8.f, 8.f), rng.next(-8.f, 8.f)};
        const Box other{query.lo + shift, query.hi + shift};
        std::set<uint32_t> eitherReported;
        grid.query(query.lo, query.hi, other.lo, other.hi, [&](uint32_t i) { eitherReported.insert(i); });
        for (uint32_t i = 0; i < boxes.size(); ++i) {
          if (overlaps(boxes[i], query)) {
            ASSERT_TRUE(reported.count(i)) << "box " << i << " missed";
          }
          if (overlaps(boxes[i], query) || overlaps(boxes[i], other)) {
            ASSERT_TRUE(eitherReported.count(i)) << "box " << i << " missed by the query of two boxes";
          }
        }
      }
    }
  }
}

TEST(ProbeGridTest, ABoxThatTouchesACellEdgeIsFoundFromTheOtherSide) {
  eng::detail::ProbeGrid grid;
  grid.add(0, {-4.f, 0.f}, {0.f, 1.f});  // ends exactly where the next cell starts
  grid.finish();
  bool found = false;
  grid.query({0.f, 0.f}, {1.f, 1.f}, [&](uint32_t) { found = true; });
  EXPECT_TRUE(found);
}

TEST(ProbeGridTest, NonFiniteBoxesAreKeptAndReportedRatherThanLost) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  eng::detail::ProbeGrid grid;
  grid.add(0, {-inf, -inf}, {inf, inf});
  grid.add(1, {nan, nan}, {nan, nan});
  grid.finish();
  std::set<uint32_t> reported;
  grid.query({0.f, 0.f}, {1.f, 1.f}, [&](uint32_t i) { reported.insert(i); });
  EXPECT_TRUE(reported.count(0)) << "an endless box overlaps everything";
}

// Enough scrolling triggers and kinematic bodies that physics looks them up in the grid: a
// trigger that reaches a body still gets its enter in the step it first overlaps, as in a world
// small enough for every pair to be tested.
struct CrowdTest : test::PhysicsFixture {
  void crowd(int extra) {
    for (int i = 0; i < extra; ++i) {
      // Far to the side and far apart: near nothing, but each counts in the pairs.
      make("post " + std::to_string(i), {100.f + 10.f * float(i), 0.f}, test::Shape::Circle, {0.5f, 0.5f}, true,
           test::Body::Kinematic);
      eng::Object& wall = make("wall " + std::to_string(i), {100.f + 10.f * float(i), 50.f}, test::Shape::Box,
                               {0.5f, 0.5f}, true);
      wall.add<test::Mover>().perStep = {0.f, 0.01f};
    }
  }
  int enterStep() {
    make("blade", {0.f, 0.f}, test::Shape::Box, {1.f, 1.f}, true, test::Body::Kinematic);
    eng::Object& fruit = make("fruit", {0.f, 3.05f}, test::Shape::Circle, {1.f, 1.f}, true);
    fruit.add<test::Mover>().perStep = {0.f, -0.1f};
    steps(40);
    for (const test::ContactEvent& e : of("fruit"))
      if (e.what == "triggerEnter") return e.step;
    return -1;
  }
};

// Radii 0.5 + 0.5: the fruit starts 3.05 away and comes 0.1 closer before each step.
constexpr int kFirstOverlap = 21;

TEST_F(CrowdTest, ATriggerAloneEntersInTheStepItFirstOverlaps) { EXPECT_EQ(enterStep(), kFirstOverlap); }

TEST_F(CrowdTest, ATriggerInACrowdEntersInTheSameStep) {
  crowd(60);  // 61 bodies times 62 colliders without one: well past testing every pair
  EXPECT_EQ(enterStep(), kFirstOverlap);
}

}  // namespace
