#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ShatterFixture.h"
#include "engine/effects/ExplosionField.h"
#include "engine/effects/ExplosionOnShow.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// No gravity and no spin: whatever moves a piece here is the explosion.
struct ExplosionFieldTest : test::ShatterFixture {
  eng::ExplosionField* field = nullptr;

  void SetUp() override {
    engine.physics.setGravity({0.f, 0.f});
    field = &world().create("Explosions").add<eng::ExplosionField>();
  }
  // A picture that breaks into one piece of its own size, so a piece stands where it is put.
  eng::Rigidbody2D& probe(const std::string& name, glm::vec2 at, float size) {
    auto& shatter = picture(name, at, {size, size});
    shatter.columns = shatter.rows = 1;
    shatter.spin = 0.f;
    shatter.shatter();
    return *world().findAllOfType<eng::ShatterFragment>().back()->object().get<eng::Rigidbody2D>();
  }
};

// Inputs: single pieces around a blast at the origin (radius 6, force 6, upwards modifier 0.5),
// made in the frame of the blast as a boss's pieces are.
// Expected: pieces within the radius fly away from it, the nearer the faster, big and small alike
// at one distance, those beside it tipped upwards; pieces past the radius never move.
TEST_F(ExplosionFieldTest, PiecesWithinTheRadiusFlyOutwardTheFasterTheNearerAndOthersStayPut) {
  struct Row {
    const char* name;
    glm::vec2 at;
    float size;
    bool pushed;
  };
  const Row rows[] = {
      {"beside the blast", {1.f, 0.f}, 0.5f, true},
      {"beside it on the other side, a heavier piece", {-1.f, 0.f}, 1.5f, true},
      {"above", {0.f, 3.f}, 0.5f, true},
      {"below, near the rim", {0.f, -5.5f}, 0.5f, true},
      {"just past the rim", {6.2f, 0.f}, 0.5f, false},
      {"far away", {0.f, 20.f}, 0.5f, false},
  };
  std::map<std::string, eng::Rigidbody2D*> bodies;
  for (const Row& row : rows) bodies[row.name] = &probe(row.name, row.at, row.size);

  field->explodeAt({0.f, 0.f});

  std::map<std::string, float> speed;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const glm::vec2 v = bodies[row.name]->velocity();
    speed[row.name] = glm::length(v);
    if (!row.pushed) {
      EXPECT_EQ(v, glm::vec2(0.f));
      continue;
    }
    EXPECT_GT(glm::dot(v, row.at), 0.f) << "away from the blast";
    if (row.at.y == 0.f) {
      EXPECT_GT(v.y, 0.f) << "tipped upwards";
    }
  }
  EXPECT_NEAR(speed["beside the blast"], speed["beside it on the other side, a heavier piece"], 1e-4f);
  EXPECT_GT(speed["beside the blast"], speed["above"]);
  EXPECT_GT(speed["above"], speed["below, near the rim"]);
  EXPECT_GT(speed["below, near the rim"], 0.f);

  std::map<std::string, glm::vec2> before;
  for (const Row& row : rows) before[row.name] = bodies[row.name]->position();
  frames(30);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const glm::vec2 now = bodies[row.name]->position();
    if (row.pushed) {
      EXPECT_GT(glm::length(now), glm::length(before[row.name]) + 0.1f) << "flew outward";
    } else {
      EXPECT_EQ(now, before[row.name]);
    }
  }
}

// A boss's death: the picture breaks and the blast at its centre goes off in the same frame.
TEST_F(ExplosionFieldTest, APictureBlownUpAsItBreaksFliesApart) {
  auto& shatter = picture("Boss", {2.f, 1.f});
  frame();
  shatter.shatter();
  field->explodeAt({2.f, 1.f});
  std::map<eng::ShatterFragment*, float> start;
  for (eng::ShatterFragment* f : fragments())
    start[f] = glm::distance(glm::vec2(f->object().transform.position()), glm::vec2(2.f, 1.f));
  ASSERT_EQ(start.size(), 12u);

  frames(30);
  for (auto [f, distance] : start)
    EXPECT_GT(glm::distance(glm::vec2(f->object().transform.position()), glm::vec2(2.f, 1.f)), distance + 1.f);
}

// A shockwave shown in the frame its boss breaks: the blast waits for the next physics step, when the
// pieces exist, and goes off once per showing.
TEST_F(ExplosionFieldTest, AShockwaveShownAsAPictureBreaksThrowsItsPiecesOncePerShowing) {
  auto& shatter = picture("Boss", {0.f, 0.f});
  eng::Object& ring = world().create("Shockwave");
  ring.add<eng::ExplosionOnShow>();
  ring.setActive(false);
  frame();
  ring.setActive(true);
  shatter.shatter();
  ASSERT_FALSE(fragments().empty());
  for (eng::ShatterFragment* f : fragments())
    EXPECT_EQ(f->object().get<eng::Rigidbody2D>()->velocity(), glm::vec2(0.f)) << "nothing has pushed it yet";
  frame();
  std::map<eng::ShatterFragment*, float> speed;
  for (eng::ShatterFragment* f : fragments()) {
    speed[f] = glm::length(f->object().get<eng::Rigidbody2D>()->velocity());
    EXPECT_GT(speed[f], 0.5f);
  }
  frames(10);
  for (auto [f, was] : speed)
    EXPECT_NEAR(glm::length(f->object().get<eng::Rigidbody2D>()->velocity()), was, 0.05f) << "one blast, not one a step";
}

}  // namespace
