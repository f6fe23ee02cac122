/*
 * Checks the life of a customer at the counter: walking in, waiting, showing moods, being served,
 * walking out and making room for the next. Enabling the manager starts the queue, and the
 * manager's own position carries the customer through the scene. Its moveInwards and moveOutwards
 * flags tell which walk is under way, and the tests step the clock until they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JugAndCustomersFixture.h"
#include "game/play/CustomerMood.h"

namespace {

using test::JugAndCustomersFixture;

struct CustomerQueueTest : JugAndCustomersFixture {
  // Turns a fraction of the screen's width into a world position at the height where customers
  // stand. Values above 1 or below 0 lie off screen, and z is flattened to 0 to match the walking
  // points.
  glm::vec3 atViewport(float x) {
    glm::vec3 p = eng::Camera::main()->viewportToWorld({x, 0.14f, 0.f});
    p.z = 0.f;
    return p;
  }
  glm::vec3 managerAt() { return cm().transform().position(); }
  // Null unless exactly one customer is present, so a non-null check also rules out two at once.
  eng::Object* customer() {
    auto present = presentCustomers();
    return present.size() == 1 ? present[0] : nullptr;
  }
  eng::Animator& animatorOf(eng::Object& c) { return *c.get<eng::Animator>(); }
  // Every customer, shown or not, wears the mood asked for.
  void expectFaces(bool normal, bool happy, bool angry) {
    // The three lists are indexed together below, so their lengths must agree first.
    ASSERT_EQ(cm().NormalFaces.size(), cm().HappyFaces.size());
    ASSERT_EQ(cm().NormalFaces.size(), cm().AngryFaces.size());
    for (size_t k = 0; k < cm().NormalFaces.size(); ++k) {
      SCOPED_TRACE("customer " + std::to_string(k));
      EXPECT_EQ(cm().NormalFaces[k]->activeSelf(), normal);
      EXPECT_EQ(cm().HappyFaces[k]->activeSelf(), happy);
      EXPECT_EQ(cm().AngryFaces[k]->activeSelf(), angry);
    }
  }
  void expectAnimations(bool walk, bool idle, bool wave) {
    for (const auto& a : cm().Animators) {
      EXPECT_EQ(a->getBool("walk"), walk);
      EXPECT_EQ(a->getBool("idle1"), idle);
      EXPECT_EQ(a->getBool("wave"), wave);
    }
  }
  // Runs frames until the current customer stands waiting.
  void waitForArrival() {
    // The step limit keeps a customer who never arrives from hanging the test; the assertion then
    // reports it.
    for (int n = 0; n < 200 && cm().moveInwards; ++n) step();
    ASSERT_FALSE(cm().moveInwards);
  }
};

TEST_F(CustomerQueueTest, NobodyComesBeforeTheManagerIsEnabled) {
  step(100);
  EXPECT_TRUE(presentCustomers().empty());
}

TEST_F(CustomerQueueTest, ANewCustomerWalksInFromOffTheRightEdgeAndWaits) {
  // Left over from an earlier customer: a smile, a wave, glasses handed back.
  cm().happyFace();
  // Dirty state is set up on purpose, so that the checks after enabling show what the manager
  // resets and what it leaves alone.
  cm().playWaveAnimation();
  for (const auto& g : cm().Glass) g->setActive(false);

  cm().setEnabled(true);

  ASSERT_NE(customer(), nullptr);
  EXPECT_TRUE(cm().moveInwards);
  EXPECT_FALSE(cm().moveOutwards);
  expectFaces(true, false, false);
  expectAnimations(true, false, true);  // "wave" is never taken back
  for (const auto& g : cm().Glass) EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(jf().glass->sprite, jf().glasses[size_t(jf().currentGlass)]);

  struct Point {
    const char* name;
    const eng::ObjectRef& point;
    float viewportX;
  };
  const Point points[] = {
      {"entry", cm().startPoint1, 1.1f}, {"exit", cm().startPoint2, -1.1f}, {"waiting", cm().endPoint, 0.85f}};
  for (const Point& p : points) {
    SCOPED_TRACE(p.name);
    const glm::vec3 want = atViewport(p.viewportX);
    EXPECT_NEAR(p.point->transform.position().x, want.x, 1e-4f);
    EXPECT_NEAR(p.point->transform.position().y, want.y, 1e-4f);
    EXPECT_EQ(p.point->transform.position().z, 0.f);
  }
  EXPECT_NEAR(glm::distance(managerAt(), atViewport(1.1f)), 0.f, 1e-4f);

  // The scene walks customers at 3 units a second; the waiting point is 0.25 screen widths in.
  const glm::vec3 entry = atViewport(1.1f);
  struct Row {
    const char* name;
    double at;  // seconds after enabling
    bool walking;
  };
  const Row rows[] = {
      {"half a second in", 0.5, true}, {"just short of the last 0.2 units", 0.86, true}, {"arrived", 0.9, false}};
  double now = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Steps just the time since the last row. Adding 0.5 before the cast rounds to the nearest
    // step, so a quotient a hair under 18, as from 0.5 s to 0.86 s, isn't cut to 17.
    step(int((row.at - now) / test::kStep + 0.5));
    now = row.at;
    EXPECT_EQ(cm().moveInwards, row.walking);
    expectAnimations(row.walking, !row.walking, true);
    EXPECT_TRUE(animatorOf(*customer()).isInState(row.walking ? "Walk" : "Idle"));
    if (row.walking) {
      EXPECT_NEAR(entry.x - managerAt().x, 3.f * float(row.at), 1e-3f);
    }
  }
  // The walk ends within 0.2 units of the waiting point, not exactly on it.
  EXPECT_LE(glm::distance(managerAt(), atViewport(0.85f)), 0.2f);
}

TEST_F(CustomerQueueTest, MoodsShowOneFaceOnEveryCustomer) {
  struct Row {
    const char* name;
    void (game::CharacterManager::*op)();
    bool normal, happy, angry;
  };
  const Row rows[] = {
      {"angry", &game::CharacterManager::angryFace, false, false, true},
      {"happy", &game::CharacterManager::happyFace, false, true, false},
      {"normal", &game::CharacterManager::normalFace, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    (cm().*row.op)();
    expectFaces(row.normal, row.happy, row.angry);
  }
}

TEST_F(CustomerQueueTest, AHurtKnifeMakesTheCustomersAngryForTwoSeconds) {
  cm().setEnabled(true);
  waitForArrival();
  // As the knife reaches them: through the mood interface of whatever it was given.
  eng::Component& given = cm();
  // The cast goes from the component base across to the mood interface, and works only because the
  // manager implements both.
  auto* mood = dynamic_cast<game::CustomerMood*>(&given);
  ASSERT_NE(mood, nullptr);

  mood->angryForSomeTime();
  expectFaces(false, false, true);
  // A step is 0.02 s, so 99 steps are 1.98 s and the mood still holds; the next one completes the
  // 2 s.
  step(99);
  expectFaces(false, false, true);
  step();
  expectFaces(true, false, false);
}

TEST_F(CustomerQueueTest, AServedCustomerWavesWalksOutAndTheNextOneWalksIn) {
  cm().setEnabled(true);
  waitForArrival();
  eng::Object* first = customer();

  // A full jug's worth serves the customer, who turns happy at once but stays put, neither walking
  // nor idling.
  pour(game::JugFill::kHalvesPerJug);
  expectFaces(false, true, false);
  expectAnimations(false, false, true);
  step(150);  // the customer waits 3 s before leaving
  ASSERT_TRUE(cm().moveOutwards);
  // Fifty steps are one second, or 3 units at walking speed, so the manager should be well over 2
  // units left of the waiting point.
  step(50);
  EXPECT_EQ(customer(), first);
  EXPECT_TRUE(animatorOf(*first).isInState("Wave"));  // waving goodbye on the way out
  EXPECT_LT(managerAt().x, atViewport(0.85f).x - 2.f);

  int frames = 0;
  // moveInwards turning true again marks the start of the next customer; the limit covers one who
  // never gets out.
  while (!cm().moveInwards && frames < 1000) {
    step();
    ++frames;
  }
  ASSERT_TRUE(cm().moveInwards) << "the customer never reached the exit";
  // The next one starts over at the entry, walking, with the normal face and the glasses back.
  EXPECT_NEAR(glm::distance(managerAt(), atViewport(1.1f)), 0.f, 1e-4f);
  EXPECT_FALSE(cm().moveOutwards);
  expectFaces(true, false, false);
  expectAnimations(true, false, true);
  for (const auto& g : cm().Glass) EXPECT_TRUE(g->activeSelf());
  ASSERT_NE(customer(), nullptr);
  // The walk flag is set at once, but the animator's state is read after a step has let it act on
  // the flag.
  step();
  EXPECT_TRUE(animatorOf(*customer()).isInState("Walk"));
}

TEST_F(CustomerQueueTest, TheQueueStopsOnlyForALevelBothCompletedAndFailed) {
  struct Row {
    const char* name;
    bool completed, failed;
    bool nextCustomer;
  };
  const Row rows[] = {
      {"playing", false, false, true},
      {"completed", true, false, true},
      {"failed", false, true, true},
      {"completed and failed", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a rebuilt scene, so a queue stopped or flags set by one row don't reach the
    // next.
    rebuild();
    cm().setEnabled(true);
    waitForArrival();
    gm->gameCompleted = row.completed;
    gm->gameFailed = row.failed;

    cm().disableCharacter();

    // The customer had arrived, so moveInwards was false before the call: finding it true, with
    // the manager back at the entry, means a new customer was started.
    EXPECT_EQ(cm().moveInwards, row.nextCustomer);
    EXPECT_EQ(glm::distance(managerAt(), atViewport(1.1f)) < 1e-4f, row.nextCustomer);
    EXPECT_TRUE(cm().enabled());
    EXPECT_EQ(presentCustomers().size(), 1u);
  }
}

}  // namespace
