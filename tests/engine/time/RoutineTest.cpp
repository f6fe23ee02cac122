/*
 * Checks when routines resume, in what order, and what stops them. Runner holds the coroutines
 * under test and writes a line to the fixture's journal at each step, so an expected list states
 * both order and frame. Starting a routine runs it at once up to its first wait, which is why
 * lines marked @0 appear before any frame is ticked and why a runner's `wait` is set before the
 * start. Later steps run while frames are ticked, where the onUpdate and midStep hooks interfere
 * at a known point. Tables restart the journal for each row and dispose of the row's objects at
 * its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameJournal.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using test::FrameJournal;
using Lines = std::vector<std::string>;

// Routines that write into the test's journal: each line is a step that ran.
struct Runner : eng::ComponentOf<Runner> {
  Runner(FrameJournal* j, std::string name) : journal(j), who(std::move(name)) {}
  FrameJournal* journal;
  std::string who;
  // Off by default, so that a journal holds routine steps and no update or late lines unless a
  // test asks for them.
  bool noteHooks = false;
  eng::Wait wait = eng::nextFrame();       // what waitOnce waits for
  std::function<void(Runner&)> onUpdate;   // run in update
  std::function<void(Runner&)> midStep;    // run inside a step of everyFrame or endsMidStep
  eng::RoutineId id;
  int ticks = 0;

  // Same count as the journal's, so a hook that tests for frame 3 acts in the frame the journal
  // writes as @3.
  uint64_t frame() const { return FrameJournal::now() - journal->zero; }
  void note(const std::string& what) { journal->add(who, what); }

  void update() override {
    if (noteHooks) note("update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override {
    if (noteHooks) note("late");
  }
  void ping() { note("Ping"); }

  eng::Routine waitOnce() {
    note("before");
    co_await wait;
    note("after");
  }
  eng::Routine everyFrame() {
    for (;;) {
      note("tick");
      // The first tick runs inside startRoutine, so the second is the first one that the scheduler
      // resumes. The hook waits for it in order to act in the middle of a scheduler pass.
      if (++ticks == 2 && midStep) midStep(*this);
      co_await eng::nextFrame();
    }
  }
  eng::Routine endsMidStep() {
    note("a");
    co_await eng::nextFrame();
    note("b");
    // Called without a check for an empty function, so midStep has to be set before this routine
    // is resumed.
    midStep(*this);
    note("rest of b");  // the step runs to its next wait; only then is the routine gone
    co_await eng::nextFrame();
    // Must not appear in a journal when midStep has ended the routine; it would show that the wait
    // above was resumed.
    note("c");
  }
  eng::Routine phases() {
    note("begin");
    co_await eng::endOfFrame();
    note("endOfFrame");
    co_await eng::nextFrame();
    note("nextFrame");
  }

  std::span<const eng::Operation> operations() const override {
    // Holds one routine and one plain operation, so that starting by name can be tried on both
    // kinds. The array is static because the returned span only points at it.
    static constexpr eng::Operation ops[] = {eng::op<&Runner::everyFrame>("everyFrame"),
                                             eng::op<&Runner::ping>("Ping")};
    return ops;
  }
};

struct RoutineTest : EngineFixture {
  FrameJournal journal;
  Runner& runner(const std::string& who, eng::Object* parent = nullptr) {
    return world().create(who, parent).add<Runner>(&journal, who);
  }
  // Accepts a reference whose object is already gone, as happens after rows that destroy it, and
  // still runs the frame.
  void dispose(eng::ObjectRef o) {
    if (o) world().destroy(*o);
    frame();
  }
};

TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
  struct Row {
    const char* name;
    double scale;
    eng::Wait wait;
    int frames;
    Lines expected;
  };
  // At half speed a 1/60 s frame adds 1/120 s of game time, so 0.5 s takes 60 frames; real time
  // still takes 30. At scale 0 the routine is still waiting after 120 frames, and its object is
  // disposed of in that state.
  const Row rows[] = {
      {"0.5 s of game time", 1, eng::seconds(0.5), 40, {"r.before@0", "r.after@30"}},
      {"game time at half speed", 0.5, eng::seconds(0.5), 70, {"r.before@0", "r.after@60"}},
      {"game time stands still at scale 0", 0, eng::seconds(0.5), 120, {"r.before@0"}},
      {"real time runs at scale 0", 0, eng::realSeconds(0.5), 40, {"r.before@0", "r.after@30"}},
      {"real time ignores half speed", 0.5, eng::realSeconds(0.5), 40, {"r.before@0", "r.after@30"}},
      {"next frame", 1, eng::nextFrame(), 3, {"r.before@0", "r.after@1"}},
      {"no time at all is still the next frame", 1, eng::seconds(0), 3, {"r.before@0", "r.after@1"}},
      {"end of frame, started between frames: the end of the next", 1, eng::endOfFrame(), 3,
       {"r.before@0", "r.after@1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(row.scale);
    journal.restart();
    Runner& r = runner("r");
    r.wait = row.wait;
    r.startRoutine(r.waitOnce());
    frames(row.frames);
    EXPECT_EQ(journal.lines, row.expected);
    dispose(r.object());
  }
}

TEST_F(RoutineTest, WaitsTakeTheirTurnsInTheFrameOrder) {
  // The journal is not restarted here, so its zero stays 0 and the first frame ticked is written
  // as @1.
  Runner& r = runner("r");
  r.noteHooks = true;
  r.onUpdate = [](Runner& q) {
    // Acts once, in the update of frame 2. The routine's first step runs on the spot, between that
    // frame's update and late lines, while the call with delay 0 is held until frame 3.
    if (q.frame() != 2) return;
    q.invoke("Ping", 0);
    q.startRoutine(q.phases());
  };
  frames(3);
  EXPECT_EQ(journal.lines, (Lines{"r.update@1", "r.late@1",                                  //
                                  "r.update@2", "r.begin@2", "r.late@2", "r.endOfFrame@2",  // after LateUpdate
                                  "r.update@3", "r.Ping@3", "r.nextFrame@3", "r.late@3"}));  // calls, then routines
}

TEST_F(RoutineTest, RoutinesDueInOneFrameResumeByDueTimeThenStartOrder) {
  // a starts first but is due last, so the expected order b, c, a cannot come from start order
  // alone. b and c share a due time, and there start order decides.
  Runner& a = runner("a");
  Runner& b = runner("b");
  Runner& c = runner("c");
  a.wait = eng::seconds(0.3);
  b.wait = eng::seconds(0.25);
  c.wait = eng::seconds(0.25);
  a.startRoutine(a.waitOnce());
  b.startRoutine(b.waitOnce());
  c.startRoutine(c.waitOnce());
  // Drops the three "before" lines already written by the starts.
  journal.restart();
  // One frame of 1/3 s passes 0.25 s and 0.3 s together, making all three routines due in the same
  // pass.
  frame(1.0 / 3);
  EXPECT_EQ(journal.lines, (Lines{"b.after@1", "c.after@1", "a.after@1"}));
}

TEST_F(RoutineTest, StoppedRoutinesStayStopped) {
  struct Row {
    const char* name;
    std::function<void(Runner&, eng::World&)> atFrame3;  // in the update, before phase 6
    Lines expected;
  };
  // Ticks 0 to 2 come from the start and two frames. The action in frame 3's update precedes that
  // frame's resumption, so there is no tick@3.
  const Lines stopped = {"r.tick@0", "r.tick@1", "r.tick@2"};
  const Row rows[] = {
      {"object deactivated", [](Runner& r, eng::World&) { r.object().setActive(false); }, stopped},
      {"parent deactivated", [](Runner& r, eng::World&) { r.object().parent()->setActive(false); }, stopped},
      {"object destroyed", [](Runner& r, eng::World& w) { w.destroy(r.object()); }, stopped},
      {"parent destroyed", [](Runner& r, eng::World& w) { w.destroy(*r.object().parent()); }, stopped},
      {"component destroyed", [](Runner& r, eng::World& w) { w.destroy(r); }, stopped},
      {"stopRoutine", [](Runner& r, eng::World&) { r.stopRoutine(r.id); }, stopped},
      {"stopAllRoutines", [](Runner& r, eng::World&) { r.stopAllRoutines(); }, stopped},
      {"component disabled: it goes on", [](Runner& r, eng::World&) { r.setEnabled(false); },
       {"r.tick@0", "r.tick@1", "r.tick@2", "r.tick@3", "r.tick@4", "r.tick@5", "r.tick@6", "r.tick@7"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    eng::Object& parent = world().create("parent");
    eng::ObjectRef parentRef(parent);
    eng::ObjectRef self;
    {
      Runner& r = runner("r", &parent);
      // The references are taken here because a row may destroy the component or its object. The
      // block ends the life of `r` before any frame runs, so nothing below can use it by mistake.
      self = r.object();
      r.id = r.startRoutine(r.everyFrame());
      r.onUpdate = [&](Runner& q) {
        if (q.frame() == 3) row.atFrame3(q, world());
      };
    }
    frames(4);
    // Reactivated, a stopped routine does not come back.
    if (parentRef) parentRef->setActive(true);
    // Reactivating and running three more frames tells a stopped routine from a suspended one,
    // which would tick again here.
    if (self) self->setActive(true);
    frames(3);
    EXPECT_EQ(journal.lines, row.expected);
    // Checks the scheduler's own count too, since a routine that is held but never resumed would
    // leave the journal looking right.
    EXPECT_EQ(engine.scheduler.runningRoutines(), row.expected == stopped ? 0u : 1u);
    dispose(parentRef);
  }
}

TEST_F(RoutineTest, ARoutineThatEndsItselfMidStepFinishesTheStepAndStops) {
  struct Row {
    const char* name;
    std::function<void(Runner&)> midStep;
  };
  const Row rows[] = {
      {"deactivates its own object", [](Runner& r) { r.object().setActive(false); }},
      {"deactivates its parent", [](Runner& r) { r.object().parent()->setActive(false); }},
      {"destroys its own object", [](Runner& r) { eng::Engine::get().world.destroy(r.object()); }},
      {"destroys its component", [](Runner& r) { eng::Engine::get().world.destroy(r); }},
      {"stops itself", [](Runner& r) { r.stopRoutine(r.id); }},
      {"stops every routine of its component", [](Runner& r) { r.stopAllRoutines(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    eng::Object& parent = world().create("parent");
    eng::ObjectRef parentRef(parent);
    Runner& r = runner("r", &parent);
    eng::ObjectRef self(r.object());
    r.midStep = row.midStep;
    // The start returns after step a, so the id is stored before step b uses it in frame 1 to stop
    // the routine.
    r.id = r.startRoutine(r.endsMidStep());
    // The second of these frames is the one in which c would run if the routine had survived step
    // b.
    frames(2);
    if (parentRef) parentRef->setActive(true);
    if (self) self->setActive(true);
    frames(2);
    EXPECT_EQ(journal.lines, (Lines{"r.a@0", "r.b@1", "r.rest of b@1"}));
    EXPECT_EQ(engine.scheduler.runningRoutines(), 0u);
    dispose(parentRef);
  }
}

TEST_F(RoutineTest, StoppingAnotherRoutineDueInTheSamePassIsSafe) {
  struct Row {
    const char* name;
    bool startAnother;  // the new routine may take the stopped one's place in the scheduler
    Lines expected;
  };
  // a starts first and so resumes first, stopping b while b is still due in frame 1. In the second
  // row the new routine begins waiting inside a's step, before a reaches its own wait, so in frame
  // 2 a.after comes ahead of a.tick.
  const Row rows[] = {
      {"b is stopped before its turn", false, {"a.tick@0", "b.tick@0", "a.tick@1", "a.tick@2"}},
      {"b is stopped and a starts a new routine", true,
       {"a.tick@0", "b.tick@0", "a.tick@1", "a.before@1", "a.after@2", "a.tick@2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    Runner& a = runner("a");
    Runner& b = runner("b");
    a.startRoutine(a.everyFrame());
    b.startRoutine(b.everyFrame());
    a.midStep = [&](Runner& q) {
      b.object().setActive(false);
      if (row.startAnother) q.startRoutine(q.waitOnce());
    };
    frames(2);
    EXPECT_EQ(journal.lines, row.expected);
    world().destroy(a.object());
    dispose(b.object());
  }
}

TEST_F(RoutineTest, StartByNameGoesThroughTheOperationTable) {
  struct Row {
    const char* name;
    const char* op;
    bool objectActive;
    bool started;
    const char* logged;  // a fragment of the one log line, or nullptr for none
  };
  // The name must be in the table and belong to a routine, and the object must be active. "Ping"
  // meets the first condition but not the second, and must not be run as a plain call either.
  const Row rows[] = {
      {"a listed routine", "everyFrame", true, true, nullptr},
      {"a misspelt name", "everyFram", true, false, "\"everyFram\""},
      {"a plain operation is not a routine", "Ping", true, false, "\"Ping\""},
      {"an inactive object", "everyFrame", false, false, "inactive"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Needed for each row because the number of log lines is checked, and a refusal in an earlier
    // row has left one.
    engine.log.clear();
    journal.restart();
    Runner& r = runner("r");
    r.object().setActive(row.objectActive);
    const eng::RoutineId id = r.startRoutine(row.op);
    EXPECT_EQ(bool(id), row.started);
    frames(2);
    EXPECT_EQ(journal.lines, row.started ? (Lines{"r.tick@0", "r.tick@1", "r.tick@2"}) : Lines{});
    if (row.logged) {
      // Stops the test if the count is wrong, since the next line reads the first entry.
      ASSERT_EQ(engine.log.lines().size(), 1u);
      const std::string& line = engine.log.lines()[0];
      EXPECT_NE(line.find(row.logged), std::string::npos) << line;
      EXPECT_NE(line.find("Runner"), std::string::npos) << line;
      EXPECT_NE(line.find("\"r\""), std::string::npos) << line;
    } else {
      EXPECT_TRUE(engine.log.lines().empty());
    }
    dispose(r.object());
  }
}

}  // namespace
