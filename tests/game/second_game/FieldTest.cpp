// The run's field: the knife's drag and box, the formations, the fall and cut of fruit, the halves
// on their way to the jug, the destroyer, the container mover and the sequential activator.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/DragAxes.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/PlayerCollision.h"
#include "game/second_game/Field.h"
#include "game/second_game/RunFixture.h"
#include "game/second_game/SASPlayer.h"

namespace {

using test::RunFixture;

// The knife, dragged by a finger: one press, then moves of `px` screen pixels a frame.
struct RunKnife : RunFixture {
  // Both pointers stay null until buildKnife() runs, so a test calls that before drag() or at().
  game::SASPlayer* mover = nullptr;
  eng::Object* knife = nullptr;
  // The finger's place on the screen, kept between calls: a Move event carries this absolute
  // position and not the step, so a second drag() goes on from where the first one ended.
  glm::vec2 finger{540.f, 600.f};

  // Wakes the knife first, then ticks a frame that holds nothing but the press, so the moves sent
  // by drag() belong to a press that has already begun.
  void buildKnife() {
    knife = &plain("Knife");
    mover = &knife->add<game::SASPlayer>();
    build();
    eng::FrameInput down;
    down.pointer.push_back({eng::PointerEvent::Type::Down, finger});
    engine.tick(down);
  }
  // The step is applied in full in each frame, not shared out among them: a drag of an eighth of
  // the height over 2 frames travels a quarter.
  void drag(glm::vec2 px, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      finger += px;
      eng::FrameInput in;
      in.pointer.push_back({eng::PointerEvent::Type::Move, finger});
      engine.tick(in);
    }
  }
  glm::vec2 at() const { return glm::vec2(knife->transform.position()); }
};

// The same path is taken once in one frame and once in two. Along x it is 1/4 of the height times
// 3, along y 2 times 1/8 times 3, and both give 0.75. If the step depended on the number of
// frames, the two results would differ.
TEST_F(RunKnife, FollowsTheDragAtItsSpeedWhateverTheFrameRate) {
  buildKnife();
  // A quarter of the screen's height, at speed 3: three quarters of a unit.
  drag({float(engine.screenHeight) / 4.f, 0.f});
  EXPECT_NEAR(at().x, 0.75f, 1e-3f);
  drag({0.f, -float(engine.screenHeight) / 8.f}, 2);
  EXPECT_NEAR(at().y, -0.75f, 1e-3f);
  EXPECT_EQ(mover->gamepadDirection.x, 0.f);
}

// The rows run in order and each starts where the one before left the knife, which is why the two
// vertical rows still expect x = -9. Ten heights at speed 3 ask for 30 units, far more than the
// box is wide or tall, so the result is the bound itself.
TEST_F(RunKnife, CannotLeaveItsBoxAndTheBossLowersTheTop) {
  buildKnife();
  struct Case {
    glm::vec2 px;
    glm::vec2 pinned;
  };
  const float h = float(engine.screenHeight);
  const Case cases[] = {
      {{h * 10, 0}, {9, 0}},    // far right: the width is the bound itself
      {{-h * 20, 0}, {-9, 0}},  // far left
      {{0, h * 10}, {-9, 5}},   // up: the height is the bound itself
      {{0, -h * 20}, {-9, -5}},
  };
  for (const Case& c : cases) {
    drag(c.px);
    EXPECT_EQ(at(), c.pinned) << c.px.x << "," << c.px.y;
  }
  // The knife stands at y = -5 after the last row. The bound is changed while the knife is already
  // running, so the mover has to read it as it moves; the same upward drag that reached 5 before
  // now stops at 2.9.
  mover->moveArea.height = game::SASPlayer::kBossCeiling;
  drag({0, h * 10});
  EXPECT_FLOAT_EQ(at().y, 2.9f);
}

TEST_F(RunKnife, ADeadKnifeWaitsAtTheOriginWhateverTheDrag) {
  buildKnife();
  auto& body = knife->add<game::PlayerCollision>();
  // The flag has to count even while the component that holds it is switched off, so the mover's
  // check cannot rest on that component being enabled.
  body.setEnabled(false);
  drag({300, 300});
  // Without this the last check would also pass for a knife that had never moved from the origin.
  ASSERT_NE(at(), glm::vec2(0.f));
  body.isDead = true;
  drag({300, 300}, 3);
  EXPECT_EQ(at(), glm::vec2(0.f));
}

TEST(DragAxes, AreARateAndKnowOnlyTheirTwoNames) {
  eng::Input input;
  eng::FrameInput in;
  in.pointer.push_back({eng::PointerEvent::Type::Down, {100, 100}});
  input.apply(in);
  // The drag is the difference between the two positions: 196 - 100 = 96 px in x and 52 - 100 =
  // -48 px in y.
  in.pointer = {{eng::PointerEvent::Type::Move, {196, 52}}};
  input.apply(in);
  // The factor multiplies the rate, so 6 heights a second come out as 12. In y, 48 of 960 px is a
  // twentieth of the height, 3 heights a second, and the result is -6.
  const eng::DragAxes axes{2.f};
  // 96 px of a 960 px screen in a 1/60 s frame: a tenth of the height, 6 heights a second.
  EXPECT_NEAR(axes.axis("Mouse X", input, 960, 1.0 / 60), 12.f, 1e-4f);
  EXPECT_NEAR(axes.axis("Mouse Y", input, 960, 1.0 / 60), -6.f, 1e-4f);
  EXPECT_EQ(axes.axis("Mouse Z", input, 960, 1.0 / 60), 0.f);
  EXPECT_EQ(axes.axis("Mouse X", input, 960, 0), 0.f);  // a frame of no length carries no rate
}

// A formation of five markers over a controller with three fruit kinds.
struct Formations : RunFixture {
  eng::Object* container = nullptr;
  // Runs parallel to gm->fruitSingle: the same index gives the same template in both lists.
  std::vector<eng::Object*> kinds;

  // Each template's sprite carries the template's own name, so a fruit copied from it still tells
  // which kind it came from. The controller gets its container and its kinds here, before a test
  // calls build() and the formations wake.
  void SetUp() override {
    container = &plain("Container");
    gm->newParent = container;
    for (const char* name : {"apple", "orange", "kiwi"}) {
      eng::Object& t = world().createTemplate(name);
      t.add<eng::SpriteRenderer>().sprite = name;
      kinds.push_back(&t);
      gm->fruitSingle.push_back(t);
    }
  }
  // Sets `markers` children one unit apart under a new formation. The fruit is not made here but
  // when build() wakes the formation, so a test can add several and then wake them together.
  eng::Object& formation(int markers, glm::vec3 at = {0, 4, 0}) {
    eng::Object& f = plain("Formation");
    f.transform.setLocalPosition(at);
    for (int m = 0; m < markers; ++m) {
      eng::Object& marker = world().create("Marker", &f);
      marker.transform.setLocalPosition({float(m), 0, 0});
      marker.add<eng::MeshRenderer>();
    }
    f.add<game::RAndomFruitFirst>();
    return f;
  }
};

TEST_F(Formations, OneKindPerFormationDrawnSmallerForKindZero) {
  std::vector<eng::Object*> built;
  for (int i = 0; i < 12; ++i) built.push_back(&formation(5, {0, 4.f + float(i), 0}));
  build();
  std::set<int> seen;
  for (eng::Object* f : built) {
    auto* rf = f->get<game::RAndomFruitFirst>();
    // The kind this formation drew, an index into fruitSingle; through `kinds` it also gives the
    // sprite and the scale expected of the fruit below.
    seen.insert(rf->f);
    EXPECT_EQ(f->parent(), container);
    EXPECT_EQ(rf->target.size(), 5u);
    int fruit = 0;
    for (eng::Object* child : f->children()) {
      // Markers and fruit are children of the same formation, and the mesh renderer tells them
      // apart. Five markers must therefore leave exactly five children that reach the count.
      if (auto* mesh = child->get<eng::MeshRenderer>()) {
        EXPECT_FALSE(mesh->enabled());  // markers only mark
        continue;
      }
      ++fruit;
      EXPECT_EQ(child->get<eng::SpriteRenderer>()->sprite, kinds[size_t(rf->f)]->name());
      EXPECT_FLOAT_EQ(child->transform.localScale().x, rf->f == 0 ? 0.4f : 0.6f);
    }
    EXPECT_EQ(fruit, 5);
  }
  EXPECT_GT(seen.size(), 1u) << "twelve formations should not all draw one kind";
  EXPECT_TRUE(seen.count(0)) << "kind 0 should come up in twelve draws";
}

// The two heights lie on either side of the limit: at -5.9 the formation stays active, at -6.1 it
// retires within a frame. Retiring means switched off and taken from its parent, not destroyed, so
// `low` can still be read afterwards.
TEST_F(Formations, AnEmptyFormationMakesNothingAndAFallenOneRetires) {
  eng::Object& empty = formation(0);
  eng::Object& low = formation(2, {0, -5.9f, 0});
  build();
  EXPECT_TRUE(empty.children().empty());
  EXPECT_TRUE(low.activeSelf());
  low.transform.setPosition({0, -6.1f, 0});
  frame();
  EXPECT_FALSE(low.activeSelf());
  EXPECT_EQ(low.parent(), nullptr);
}

// A fruit with its two halves, each flying to the jug.
struct Cutting : RunFixture {
  eng::Image* juice = nullptr;
  eng::Object* fruit = nullptr;

  // The halves are templates, and the searches for move_cutFruite in the tests find just the
  // copies made from them. One cut therefore gives two results, and an empty result means that the
  // copies are gone.
  void SetUp() override {
    juice = &fillImage("Juice", 0.f);
    gm->juice_fill = *juice;
    fruit = &plain("Fruit");
    fruit->transform.setLocalPosition({1, 2, 0});
    auto& cut = fruit->add<game::frute_cut>();
    for (int side = 0; side < 2; ++side) {
      eng::Object& half = world().createTemplate(side ? "Right" : "Left");
      half.add<eng::Rigidbody>().useGravity = false;
      half.add<game::move_cutFruite>();
      (side ? cut.obj2 : cut.obj1) = half;
    }
  }
};

// The fruit stands at (1, 2, 0) and the halves appear one unit further along z. The fruit itself
// is looked for after a frame has passed, when its removal has taken effect. Each half that
// arrives adds 0.03 to the jug, so the pair makes 0.06.
TEST_F(Cutting, BothHalvesReachTheJugAndPourTwice) {
  build();
  fruit->get<game::frute_cut>()->destory_obj();
  // The halves come up in front of the fruit, flying apart.
  auto halves = world().findAllOfType<game::move_cutFruite>();
  ASSERT_EQ(halves.size(), 2u);
  for (auto* h : halves) EXPECT_EQ(h->object().transform.position(), glm::vec3(1, 2, 1));
  EXPECT_EQ(halves[0]->object().get<eng::Rigidbody>()->velocity.x, 2.f);
  EXPECT_EQ(halves[1]->object().get<eng::Rigidbody>()->velocity.x, -2.f);
  frame();
  EXPECT_EQ(world().findAny("Fruit"), nullptr);
  runUntil(3);
  EXPECT_TRUE(world().findAllOfType<game::move_cutFruite>().empty());
  EXPECT_NEAR(juice->fillAmount(), 0.06f, 1e-5f);
}

TEST_F(Cutting, AHalfPushedPastTheCornerCountsAtOnce) {
  build();
  // Copies one half straight to the far corner, without a cut, so a single piece is under way. It
  // must pour its 0.03 once, although two frames pass.
  world().instantiate(*fruit->get<game::frute_cut>()->obj1, {-5, -6, 0}, {1, 0, 0, 0});
  frame();
  frame();
  EXPECT_NEAR(juice->fillAmount(), 0.03f, 1e-5f);
  EXPECT_TRUE(world().findAllOfType<game::move_cutFruite>().empty());
}

// The fall comes in steps, -4 by 0.15 s and -6 by 0.25 s, and each step must leave the sideways
// 0.5 as it was. `rb` belongs to the fruit, so it is not read again after the last run, by which
// time the fruit has been destroyed.
TEST_F(RunFixture, AFallingFruitSpeedsUpTwiceAndGoesBelowTheField) {
  eng::Object& fruit = plain("Fruit");
  auto& rb = fruit.add<eng::Rigidbody>();
  rb.useGravity = false;
  rb.velocity = {0.5f, 0, 0};
  fruit.add<game::destory_frute>();
  build();
  runUntil(0.15);
  EXPECT_EQ(rb.velocity, glm::vec3(0.5f, -4, 0));
  runUntil(0.25);
  EXPECT_EQ(rb.velocity, glm::vec3(0.5f, -6, 0));
  runUntil(3);
  EXPECT_TRUE(world().findAllOfType<game::destory_frute>().empty());
}

// Neither object is moved, so they overlap where they were created and the contact comes without
// any motion. The victim goes soon after it, while the killer stays until about 1.5 s, which the
// checks at 1.4 and 1.6 enclose.
TEST_F(RunFixture, TheDestroyerTakesWhatItTouchesAndGoesItself) {
  eng::Object& killer = plain("Killer");
  killer.add<eng::BoxCollider2D>().setIsTrigger(true);
  killer.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
  killer.add<game::destoryobj>();
  eng::Object& victim = plain("player");
  victim.add<eng::BoxCollider2D>();
  build();
  runUntil(0.2);
  EXPECT_TRUE(engine.log.contains("collision=player"));
  EXPECT_EQ(world().findAny("player"), nullptr);
  runUntil(1.4);
  EXPECT_NE(world().findAny("Killer"), nullptr);
  runUntil(1.6);
  EXPECT_EQ(world().findAny("Killer"), nullptr);
}

TEST_F(RunFixture, TheContainerFollowsTheRunSpeedReadEveryFrame) {
  eng::Object& box = plain("Box");
  box.add<game::MoveObjects>();
  eng::Object& rock = plain("Rock");
  rock.add<game::ObstacleGoDown>();
  build();
  // Set while both objects are already awake, and set to 0 again later, so a speed kept from the
  // start would fail. The box follows it and covers 2 units in the second; the rock covers 1, at a
  // speed of its own.
  game::MyGameManager::speedOfObjects = 2.f;
  runUntil(1.0);
  EXPECT_NEAR(box.transform.position().y, -2.f, 0.05f);
  EXPECT_NEAR(rock.transform.position().y, -1.f, 0.05f);
  game::MyGameManager::speedOfObjects = 0.f;
  const float held = box.transform.position().y;
  runUntil(2.0);
  EXPECT_FLOAT_EQ(box.transform.position().y, held);
  // The run speed has been 0 since the first second, yet the rock is gone by now: its end does not
  // wait for the container to move.
  runUntil(16.1);
  EXPECT_EQ(world().findAny("Rock"), nullptr);
}

TEST_F(RunFixture, TheActivatorReleasesOneAtOnceThenOneADelayApart) {
  eng::Object& a = plain("A", false);
  eng::Object& b = plain("B", false);
  eng::Object& c = plain("C", false);
  auto& release = plain("Release").add<game::Acive_fruite>();
  // The list order is the order of release: a on waking, b after 0.5 s, c after 1 s.
  release.objects_active = {a, b, c};
  release.dely_time = 0.5f;
  build();
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  runUntil(0.55);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(c.activeSelf());
  runUntil(1.05);
  EXPECT_TRUE(c.activeSelf());
  // `i` has reached the size of the list, and index 3 is past its end, so the repeating call must
  // have been cancelled.
  EXPECT_EQ(release.i, 3);
  EXPECT_FALSE(release.isInvoking());
}

}  // namespace
