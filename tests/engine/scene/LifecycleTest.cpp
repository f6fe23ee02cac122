#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using test::Recorder;

struct Hooks : eng::ComponentOf<Hooks> {
  Recorder* rec = nullptr;
  std::string who;
  Hooks(Recorder* r, std::string w) : rec(r), who(std::move(w)) {}
  void awake() override { rec->add(who, "awake"); }
  void onEnable() override { rec->add(who, "onEnable"); }
  void start() override { rec->add(who, "start"); }
  void fixedUpdate() override { rec->add(who, "fixedUpdate"); }
  void update() override { rec->add(who, "update"); }
  void lateUpdate() override { rec->add(who, "lateUpdate"); }
  void onDisable() override { rec->add(who, "onDisable"); }
  void onDestroy() override { rec->add(who, "onDestroy"); }
};

// Only start and update: no late or fixed work, so it must not be in those lists.
struct UpdatesOnly : eng::ComponentOf<UpdatesOnly> {
  int updates = 0;
  void update() override { ++updates; }
};

struct LifecycleTest : EngineFixture {
  Recorder rec;
  // The recorder goes in at construction: on an active object awake runs inside add().
  Hooks& hooks(eng::Object& o, std::string who) { return o.add<Hooks>(&rec, std::move(who)); }
};

TEST_F(LifecycleTest, BuiltSceneWakesInHierarchyOrderAfterWiring) {
  world().beginBuild();
  auto& root = world().create("root");
  auto& child = world().create("child", &root);
  auto& other = world().create("other");
  // Fields are set after add(): nothing may run before the build ends.
  hooks(root, "root");
  hooks(child, "child");
  hooks(other, "other");
  EXPECT_TRUE(rec.lines.empty());
  world().endBuild();
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"root.awake", "root.onEnable", "child.awake", "child.onEnable",
                                                 "other.awake", "other.onEnable"}));
  rec.clear();
  // 1/60 s is less than one 0.02 s step: the first frame has no fixed step.
  frame();
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"root.start", "child.start", "other.start", "root.update",
                                                 "child.update", "other.update", "root.lateUpdate",
                                                 "child.lateUpdate", "other.lateUpdate"}));
  rec.clear();
  frame();  // 2/60 s: one fixed step now
  EXPECT_EQ(rec.lines.front(), "root.fixedUpdate");
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotAwakeAgain) {
  auto& root = world().create("root");
  auto& child = world().create("child", &root);
  hooks(root, "root");
  hooks(child, "child");
  frame();
  rec.clear();
  root.setActive(false);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"root.onDisable", "child.onDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  rec.clear();
  frame();
  EXPECT_TRUE(rec.lines.empty());
  root.setActive(true);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"root.onEnable", "child.onEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
  auto& o = world().create("o");
  auto& u = o.add<UpdatesOnly>();
  u.setEnabled(false);
  frames(3);
  EXPECT_EQ(u.updates, 0);
  u.setEnabled(true);
  frames(2);
  EXPECT_EQ(u.updates, 2);
}

// Hidden again before its first frame (a panel built shown and hidden at once): its start waits
// for as long as it stays hidden, however it comes back, and runs once, before its first update.
TEST_F(LifecycleTest, StartWaitsThroughHidingAndRunsOnceWhenShown) {
  auto& panel = world().create("panel");
  auto& card = world().create("card", &panel);
  hooks(card, "card");
  auto& own = hooks(panel, "panel");
  panel.setActive(false);
  frames(3);
  rec.clear();
  panel.setActive(true);
  own.setEnabled(false);
  frame();
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"panel.onEnable", "card.onEnable", "panel.onDisable", "card.start",
                                                 "card.fixedUpdate", "card.update", "card.lateUpdate"}));
  rec.clear();
  own.setEnabled(true);
  panel.setActive(false);
  panel.setActive(true);
  frame();
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "panel.start"), 1);
  EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "card.start"), 0);
  EXPECT_EQ(rec.lines.front(), "panel.onEnable");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : eng::ComponentOf<Spawner> {
    UpdatesOnly* spawned = nullptr;
    void update() override {
      if (!spawned) spawned = &eng::Engine::get().world.create("late").add<UpdatesOnly>();
    }
  };
  auto& s = world().create("s").add<Spawner>();
  frame();
  ASSERT_NE(s.spawned, nullptr);
  EXPECT_EQ(s.spawned->updates, 0);
  frame();
  EXPECT_EQ(s.spawned->updates, 1);
}

TEST_F(LifecycleTest, DestroyedObjectReadsEmptyAfterTheFrameAndGetsNoMoreUpdates) {
  auto& o = world().create("doomed");
  auto& u = o.add<UpdatesOnly>();
  eng::ObjectRef ref(o);
  eng::Ref<UpdatesOnly> cref(u);
  frame();
  world().destroy(o);
  EXPECT_TRUE(ref.isValid());  // stays readable until the end of the frame
  frame();
  EXPECT_FALSE(ref.isValid());
  EXPECT_FALSE(cref.isValid());
  EXPECT_EQ(world().find("doomed"), nullptr);
  // A new object in the recycled slot is not reached through the old handle.
  world().create("reuse");
  EXPECT_FALSE(ref.isValid());
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
  auto& o = world().create("later");
  eng::ObjectRef ref(o);
  world().destroy(o, 0.5);
  engine.time.setTimeScale(0);
  runUntil(2.0);
  EXPECT_TRUE(ref.isValid());
  engine.time.setTimeScale(1);
  runUntil(2.45);
  EXPECT_TRUE(ref.isValid());
  runUntil(2.6);
  EXPECT_FALSE(ref.isValid());
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyForTheSubtree) {
  auto& root = world().create("root");
  auto& child = world().create("child", &root);
  hooks(root, "root");
  hooks(child, "child");
  frame();
  rec.clear();
  world().destroy(root);
  frame();
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"root.onDisable", "root.onDestroy", "child.onDisable",
                                                 "child.onDestroy"}));
}

TEST_F(LifecycleTest, LookupsByTagNameAndPathSeeOnlyActiveObjects) {
  auto& a = world().create("a");
  auto& b = world().create("b", &a);
  b.setTag("Fruit");
  EXPECT_EQ(world().findWithTag("Fruit"), &b);
  EXPECT_EQ(world().find("a/b"), &b);
  EXPECT_EQ(world().find("b"), &b);
  a.setActive(false);
  EXPECT_EQ(world().findWithTag("Fruit"), nullptr);
  EXPECT_EQ(world().find("b"), nullptr);
  EXPECT_EQ(world().findAny("a/b"), &b);
  b.setTag("Hurdle");
  a.setActive(true);
  EXPECT_EQ(world().findWithTag("Fruit"), nullptr);
  EXPECT_EQ(world().findAllWithTag("Hurdle").size(), 1u);
}

}  // namespace
