/*
 * Checks scene loading by comparing a journal of hook calls, each stamped with its frame number,
 * against exact expected lists. A probe component writes those lines, and can also run a test's
 * callback from its update, so that loads are asked for in the middle of a frame. The tests
 * register scenes by index, enter one, step frames and then look at the journal, at handles taken
 * before the load and at the manager's counters. Restarting the journal clears its lines and makes
 * the current frame number 0, so later expectations count from there. Frames last 1/60 s, which is
 * how delays in seconds become the frame numbers expected here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../time/FrameJournal.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using test::FrameJournal;
using Lines = std::vector<std::string>;

// The journal is handed over at construction because awake runs inside add() on an active object
// and already writes to it. Hooks are journalled unconditionally except update, which would
// otherwise add a line per frame and has to be switched on with noteUpdates.
struct Tracked : eng::ComponentOf<Tracked> {
  Tracked(FrameJournal* j, std::string name) : journal(j), who(std::move(name)) {}
  static inline int awakes = 0;  // class-level state, the way the game carries intent across a reload

  FrameJournal* journal;
  std::string who;
  bool noteUpdates = false;
  std::function<void(Tracked&)> onUpdate;

  void note(const std::string& what) { journal->add(who, what); }
  // Counts from the journal's zero, so callbacks can test for the same numbers that appear after
  // the @ in the expected lines, even after a restart.
  uint64_t frame() const { return FrameJournal::now() - journal->zero; }
  void awake() override {
    ++awakes;
    note("awake");
  }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    if (noteUpdates) note("update");
    if (onUpdate) onUpdate(*this);
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  void ping() { note("Ping"); }
  // The wait begins anew at each resumption, so rounding up to whole frames accumulates: 0.13 s is
  // 7.8 frames, which makes the ticks 8 frames apart.
  eng::Routine ticking() {
    for (;;) {
      co_await eng::seconds(0.13);
      note("tick");
    }
  }
  std::span<const eng::Operation> operations() const override {
    // Static, because the returned span only points at the array and must stay valid after the
    // call. The strings are the names that invoke, invokeRepeating and startRoutine are given in
    // the tests.
    static constexpr eng::Operation ops[] = {eng::op<&Tracked::ping>("Ping"), eng::op<&Tracked::ticking>("ticking")};
    return ops;
  }
};

// The journal is a base that comes before the engine, so it is still there when the engine's
// teardown runs the last onDisable and onDestroy hooks.
struct WithJournal {
  FrameJournal journal;
};

struct SceneLoadTest : WithJournal, EngineFixture {
  // The counter is static and would otherwise carry over from an earlier test run in the same
  // process.
  SceneLoadTest() { Tracked::awakes = 0; }
  Tracked& tracked(const std::string& who, eng::Object* parent = nullptr) {
    // The same string names the object and labels its journal lines, so a test can look up by name
    // the object whose hooks it reads.
    return world().create(who, parent).add<Tracked>(&journal, who);
  }
};

TEST_F(SceneLoadTest, ALoadAskedForInAFrameHappensAtTheStartOfTheNext) {
  int activeRightAfterAsking = -1;
  engine.scenes.add(0, [&] {
    Tracked& a = tracked("a");
    a.noteUpdates = true;
    a.onUpdate = [&](Tracked& t) {
      if (t.frame() != 2) return;
      t.invoke("Ping", 0);  // would be due in frame 3, after the load
      engine.scenes.load(1);
      // Read straight after load() to show that asking only queues the request: scene 0 is still
      // the active one at this point.
      activeRightAfterAsking = engine.scenes.activeIndex();
    };
  });
  engine.scenes.add(1, [&] { tracked("b").noteUpdates = true; });
  engine.scenes.loadNow(0);
  frames(3);
  // No a.Ping line appears in frame 3: the pending call goes with its component, since the load
  // comes before that frame's calls are run.
  EXPECT_EQ(journal.lines, (Lines{"a.awake@0", "a.onEnable@0",                      //
                                  "a.start@1", "a.update@1",                        //
                                  "a.update@2",                                     //
                                  "a.onDisable@3", "a.onDestroy@3",                 // phase 2: before anything of the frame
                                  "b.awake@3", "b.onEnable@3", "b.start@3", "b.update@3"}));
  EXPECT_EQ(activeRightAfterAsking, 0);
  EXPECT_EQ(engine.scenes.activeIndex(), 1);
  // The immediate load and the queued one both count.
  EXPECT_EQ(engine.scenes.loadCount(), 2);
}

TEST_F(SceneLoadTest, KeptRootsCarryTheirCallsAndRoutinesAcrossALoad) {
  Tracked* kept = nullptr;
  Tracked* plain = nullptr;
  eng::Object* doomed = nullptr;
  engine.scenes.add(0, [&] {
    eng::Object& keeper = world().create("keeper");
    keeper.keepAcrossLoads = true;
    kept = &tracked("k", &keeper);
    eng::Object& root = world().create("root");
    plain = &tracked("p", &root);
    doomed = &world().create("doomed");
    doomed->keepAcrossLoads = true;
  });
  engine.scenes.add(1, [] {});
  engine.scenes.loadNow(0);
  const eng::ObjectRef keeperRef(kept->object().parent()), keptChild(kept->object());
  const eng::ObjectRef rootRef(plain->object().parent()), plainChild(plain->object());
  const eng::Ref<Tracked> keptRef(kept), plainRef(plain);
  const eng::ObjectRef doomedRef(doomed);
  for (Tracked* t : {kept, plain}) {
    // The first call is due at 3.6 frames and so runs in frame 4; the next, at 0.26 s or 15.6
    // frames, runs in frame 16. The delay is kept as exact time, so unlike the routine's ticks
    // these do not drift.
    t->invokeRepeating("Ping", 0.06, 0.2);  // frames 4, 16, 28, 40
    t->startRoutine("ticking");             // every 0.13 s from where it resumed: frames 8, 16, 24, 32, 40
  }
  frames(10);
  // Asked in frame 10, at about 0.167 s, so it falls due at about 0.577 s, or 34.6 frames. The 24
  // frames below end at frame 34, just before it, and the 6 after them pass it.
  world().destroy(*doomed, 0.41);  // kept, but asked to go in frame 35
  journal.restart();
  engine.scenes.load(1);
  frames(24);
  EXPECT_TRUE(doomedRef.isValid()) << "a pending destruction waits for its time, load or not";
  frames(6);
  // Frame 10 is the new 0, so calls due in frames 16, 28 and 40 show as 6, 18 and 30. Had the load
  // restarted the kept object's timers, these numbers would shift. Where both fall in one frame,
  // the delayed call comes before the routine.
  EXPECT_EQ(journal.lines, (Lines{"p.onDisable@1", "p.onDestroy@1", "k.Ping@6", "k.tick@6", "k.tick@14", "k.Ping@18",
                                  "k.tick@22", "k.Ping@30", "k.tick@30"}));

  struct Row {
    const char* name;
    bool valid;
    bool expected;
  };
  const Row rows[] = {
      {"kept root", keeperRef.isValid(), true},
      {"its child", keptChild.isValid(), true},
      {"its child's component", keptRef.isValid(), true},
      {"a root of the old scene", rootRef.isValid(), false},
      {"its child", plainChild.isValid(), false},
      {"its child's component", plainRef.isValid(), false},
      {"a kept root whose delayed destruction came due", doomedRef.isValid(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.valid, row.expected);
  }
  EXPECT_EQ(world().find("root"), nullptr);
  EXPECT_EQ(world().find("keeper/k"), keptChild.get());
}

TEST_F(SceneLoadTest, AReloadBuildsAfreshAndClassLevelStateSurvives) {
  struct Row {
    const char* name;
    std::function<void(eng::SceneManager&)> ask;
  };
  const Row rows[] = {
      {"reload", [](eng::SceneManager& s) { s.reload(); }},
      {"load of the active index", [](eng::SceneManager& s) { s.load(0); }},
  };
  engine.scenes.add(0, [&] { tracked("a"); });
  engine.scenes.loadNow(0);
  // Taken after the first load, as the count that each reload must return to; a higher one would
  // mean objects of the old scene were still counted.
  const size_t objects = world().objectCount();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const eng::ObjectRef before(world().find("a"));
    const eng::Ref<Tracked> component(before->get<Tracked>());
    const int awakes = Tracked::awakes;
    row.ask(engine.scenes);
    EXPECT_TRUE(before.isValid()) << "nothing happens before the next frame";
    frame();
    EXPECT_FALSE(before.isValid());
    EXPECT_FALSE(component.isValid());
    ASSERT_NE(world().find("a"), nullptr);
    // The new object has the same name, and may even sit in the same slot, but a handle to it must
    // not equal the old one.
    EXPECT_NE(eng::ObjectRef(world().find("a")), before);
    EXPECT_EQ(Tracked::awakes, awakes + 1);
    EXPECT_EQ(world().objectCount(), objects);
    EXPECT_EQ(engine.scenes.activeIndex(), 0);
  }
}

TEST_F(SceneLoadTest, AnUnloadedSceneIsUnreachableAtOnceAndItsMemoryFreedOverTheNextFrames) {
  constexpr int kLeaves = 2000;
  engine.scenes.add(0, [&] {
    eng::Object& root = world().create("root");
    // Ten names are shared by 200 leaves each, so the failed lookup of "leaf 3" below shows that
    // none of the 200 is still indexed. The number of leaves is large enough for the freeing to
    // take more than one frame.
    for (int i = 0; i < kLeaves; ++i) world().create("leaf " + std::to_string(i % 10), &root);
    tracked("a", &root);
  });
  engine.scenes.add(1, [&] { world().create("next"); });
  engine.scenes.loadNow(0);
  const eng::ObjectRef root(world().find("root")), leaf(world().find("leaf 3"));
  const eng::Ref<Tracked> a(world().find("a")->get<Tracked>());

  engine.scenes.load(1);
  frame();
  EXPECT_FALSE(root.isValid());
  EXPECT_FALSE(leaf.isValid());
  EXPECT_FALSE(a.isValid());
  EXPECT_EQ(world().findAny("leaf 3"), nullptr);
  // Only "next" is counted, although memory of the old scene is still waiting to be freed: the two
  // counters are separate.
  EXPECT_EQ(world().objectCount(), 1u);
  EXPECT_EQ(world().roots().size(), 1u);
  EXPECT_EQ(journal.lines.back(), "a.onDestroy@1") << "every hook ran in the load";
  EXPECT_GT(world().unloadedCount(), 0u) << "freeing is spread over frames";

  frames(8);
  EXPECT_EQ(world().unloadedCount(), 0u);
  // Outside a load, destruction frees at once.
  world().destroy(*world().find("next"));
  frame();
  EXPECT_EQ(world().unloadedCount(), 0u);
  EXPECT_EQ(world().objectCount(), 0u);
}

// A staged scene: the frame after the request tears down, each next frame builds one stage, and
// the whole scene wakes in the frame of the last, in hierarchy order. Nothing is drawn meanwhile;
// a kept object's work goes on between stages, and what it makes wakes at once.
TEST_F(SceneLoadTest, AStagedSceneIsBuiltOneStageAFrameAndWakesWhole) {
  eng::Object* early = nullptr;
  engine.scenes.add(0, [&] {
    eng::Object& keeper = world().create("keeper");
    keeper.keepAcrossLoads = true;
    Tracked& k = tracked("k", &keeper);
    k.onUpdate = [&](Tracked& t) {
      // The request is made in frame 0, so teardown is frame 1 and the stages are built in frames
      // 2, 3 and 4. Frame 3 therefore falls inside the build, with scene 1 still asleep.
      if (t.frame() == 3) tracked("made", &keeper);  // between the stages of scene 1
    };
    tracked("old");
  });
  engine.scenes.addStaged(1, [&] {
    // The first stage stores the object that the second uses as a parent, so the stages depend on
    // running in this order.
    return eng::SceneManager::Stages{[&] { early = &tracked("first").object(); },
                                     [&] { tracked("second", early).noteUpdates = true; },
                                     [&] { tracked("third"); }};
  });
  int drawn = 0;
  engine.draw = [&] { ++drawn; };
  engine.scenes.loadNow(0);
  journal.restart();
  engine.scenes.load(1);
  std::vector<bool> loading;
  for (int i = 0; i < 5; ++i) {
    frame();
    loading.push_back(engine.scenes.loading());
  }
  EXPECT_EQ(loading, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(journal.lines, (Lines{"old.onDisable@1", "old.onDestroy@1", "k.start@1",  // the teardown's frame
                                  "made.awake@3", "made.onEnable@3",                  // outside the build
                                  "first.awake@4", "first.onEnable@4",                // the last stage's frame
                                  "second.awake@4", "second.onEnable@4", "third.awake@4", "third.onEnable@4",
                                  "made.start@4", "first.start@4", "second.start@4", "third.start@4",
                                  "second.update@4", "second.update@5"}));
  EXPECT_EQ(drawn, 2) << "only frames with the scene complete are drawn";
  EXPECT_EQ(engine.scenes.loadCount(), 2);
  // The callback refers to the local counter, so it is removed before that goes out of scope.
  engine.draw = nullptr;
}

// A root built and then destroyed before the scene wakes is simply gone; a load asked for, or
// made at once, while a build is under way waits for that build to finish.
TEST_F(SceneLoadTest, AStagedBuildUnderWayIsFinishedBeforeTheNextLoad) {
  eng::ObjectRef built;
  engine.scenes.addStaged(0, [&] {
    return eng::SceneManager::Stages{[&] { built = eng::ObjectRef(&tracked("gone").object()); },
                                     [&] { tracked("stays"); }};
  });
  engine.scenes.add(1, [&] { tracked("next"); });

  engine.scenes.load(0);
  // Frame 1 is the teardown and frame 2 builds the first stage, so "gone" exists but has not woken
  // when it is destroyed.
  frames(2);
  ASSERT_TRUE(built.isValid());
  world().destroy(*built);
  engine.scenes.load(1);
  // This frame builds the last stage and wakes the scene; the load of scene 1 waits for the frame
  // after.
  frame();
  EXPECT_FALSE(engine.scenes.loading());
  EXPECT_EQ(journal.lines, (Lines{"stays.awake@3", "stays.onEnable@3", "stays.start@3"})) << "gone never woke";
  frame();
  EXPECT_EQ(engine.scenes.activeIndex(), 1);

  journal.restart();
  engine.scenes.load(0);
  frames(2);
  ASSERT_TRUE(engine.scenes.loading());
  engine.scenes.loadNow(1);
  // Everything from the second stage to scene 1 waking happens inside loadNow, hence the shared
  // frame 2. This time "gone" was not destroyed, so it wakes with its scene and is then torn down
  // with it. No start lines appear, as no frame has run since.
  EXPECT_EQ(journal.lines, (Lines{"next.onDisable@1", "next.onDestroy@1",                        // the teardown
                                  "gone.awake@2", "gone.onEnable@2", "stays.awake@2", "stays.onEnable@2",  // finished
                                  "gone.onDisable@2", "gone.onDestroy@2", "stays.onDisable@2", "stays.onDestroy@2",
                                  "next.awake@2", "next.onEnable@2"}));
  EXPECT_EQ(engine.scenes.activeIndex(), 1);
}

TEST_F(SceneLoadTest, ALoadOfAnUnknownSceneIsLoggedAndChangesNothing) {
  engine.scenes.add(0, [&] { tracked("a"); });
  engine.scenes.loadNow(0);
  const eng::ObjectRef a(world().find("a"));
  engine.log.clear();
  engine.scenes.load(7);
  frames(2);
  EXPECT_TRUE(a.isValid());
  EXPECT_EQ(engine.scenes.activeIndex(), 0);
  // Two frames have passed but there is one line, so the request is reported once and not tried
  // again.
  ASSERT_EQ(engine.log.lines().size(), 1u);
  EXPECT_NE(engine.log.lines()[0].find("7"), std::string::npos) << engine.log.lines()[0];
}

}  // namespace
