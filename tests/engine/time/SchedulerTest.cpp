/*
 * Checks named calls made with invoke and invokeRepeating, their cancelling and querying, and the
 * scaled clock that times them. Probe offers the operations "Ping" and "Pong", which write to the
 * fixture's journal, and hooks that let a test act from an update or from inside a Ping. A test
 * schedules calls, ticks frames of a given length and compares the journal with the expected
 * lines, whose order matters as well as their frame numbers. Rows that share an engine restart the
 * journal or clear the log first, and set the time scale again where it varies.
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

// Two named operations that write into the test's journal. Tests put their own work into
// onUpdate (run in this component's update) and onPing (run inside the "Ping" call).
struct Probe : eng::ComponentOf<Probe> {
  Probe(FrameJournal* j, std::string name) : journal(j), who(std::move(name)) {}
  FrameJournal* journal;
  std::string who;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onPing;
  int pings = 0;

  void update() override {
    if (onUpdate) onUpdate(*this);
  }
  uint64_t frame() const { return FrameJournal::now() - journal->zero; }

  void ping() {
    // Counted and journalled before the hook runs, so onPing sees a count that includes the
    // current call, and anything it schedules is written after this line.
    ++pings;
    journal->add(who, "Ping");
    if (onPing) onPing(*this);
  }
  void pong() { journal->add(who, "Pong"); }

  std::span<const eng::Operation> operations() const override {
    // Static, so the span returned from here stays valid after the function ends.
    static constexpr eng::Operation ops[] = {eng::op<&Probe::ping>("Ping"), eng::op<&Probe::pong>("Pong")};
    return ops;
  }
};

struct SchedulerTest : EngineFixture {
  FrameJournal journal;
  Probe& probe(const std::string& who, eng::Object* parent = nullptr) {
    return world().create(who, parent).add<Probe>(&journal, who);
  }
  // A row's objects go before the next row, so their pending calls cannot leak into it.
  void dispose(eng::ObjectRef o) {
    if (o) world().destroy(*o);
    frame();
  }
};

using Lines = std::vector<std::string>;

TEST_F(SchedulerTest, DelayedCallRunsOnTheFirstFrameAtOrAfterItsDeadline) {
  struct Row {
    const char* name;
    double scale;
    double dt;
    double delay;
    int frames;
    Lines expected;
  };
  // The frame is the delay divided by the scaled frame time, rounded up. 0.51 s is 30.6 frames of
  // 1/60 s, so frame 31. At double speed a frame adds 1/30 s and 0.5 s takes 15. A 1 s stall
  // counts as 1/3 s, so 0.5 s is passed on the second frame; at half speed it counts as 1/6 s and
  // takes three.
  const Row rows[] = {
      {"0.5 s at 60 frames a second is frame 30, not 29 or 31", 1, 1.0 / 60, 0.5, 40, {"p.Ping@30"}},
      {"a deadline between two frames waits for the later", 1, 1.0 / 60, 0.51, 40, {"p.Ping@31"}},
      {"half speed doubles the wait", 0.5, 1.0 / 60, 0.5, 70, {"p.Ping@60"}},
      {"double speed halves it", 2, 1.0 / 60, 0.5, 20, {"p.Ping@15"}},
      {"time scale 0 holds it", 0, 1.0 / 60, 0.5, 600, {}},
      {"a stalled frame counts 1/3 s", 1, 1.0, 0.5, 4, {"p.Ping@2"}},
      {"a stalled frame at half speed counts 1/6 s", 0.5, 1.0, 0.5, 5, {"p.Ping@3"}},
      {"delay 0 between frames runs in the next", 1, 1.0 / 60, 0, 3, {"p.Ping@1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(row.scale);
    journal.restart();
    Probe& p = probe("p");
    p.invoke("Ping", row.delay);
    frames(row.frames, row.dt);
    EXPECT_EQ(journal.lines, row.expected);
    dispose(p.object());
  }
}

TEST_F(SchedulerTest, NothingScheduledInAFrameRunsInThatFrame) {
  struct Row {
    const char* name;
    std::function<void(Probe&)> atFrame2;
    Lines expected;
  };
  // The calls are made in frame 2's update, ahead of the point in the frame where delayed calls
  // run, so one with delay 0 could still be reached in frame 2. Waiting for the next frame also
  // keeps a call that reschedules itself from looping without end inside one frame.
  const Row rows[] = {
      {"delay 0 from an update", [](Probe& p) { p.invoke("Ping", 0); }, {"p.Ping@3"}},
      {"a negative delay counts as 0", [](Probe& p) { p.invoke("Ping", -1); }, {"p.Ping@3"}},
      {"a repeat whose first call is due at once", [](Probe& p) { p.invokeRepeating("Ping", 0, 10); }, {"p.Ping@3"}},
      {"delay 0 from inside a delayed call",
       [](Probe& p) {
         p.onPing = [](Probe& q) { q.invoke("Pong", 0); };
         p.invoke("Ping", 0);
       },
       {"p.Ping@3", "p.Pong@4"}},
      {"a call that schedules itself again",
       [](Probe& p) {
         p.onPing = [](Probe& q) {
           // Lets the first and second Pings schedule another and the third stop, giving frames 3,
           // 4 and 5.
           if (q.pings < 3) q.invoke("Ping", 0);
         };
         p.invoke("Ping", 0);
       },
       {"p.Ping@3", "p.Ping@4", "p.Ping@5"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    Probe& p = probe("p");
    p.onUpdate = [&](Probe& q) {
      if (q.frame() == 2) row.atFrame2(q);
    };
    // Ends long before the repeating row's 10 s period is over, so that row shows its first call
    // alone.
    frames(6);
    EXPECT_EQ(journal.lines, row.expected);
    dispose(p.object());
  }
}

TEST_F(SchedulerTest, RepeatingCallCatchesUpOncePerFrameAndKeepsItsPhase) {
  // Every time here is a multiple of 1/16 s, which a double holds exactly, so no deadline is
  // blurred by rounding. The long frames stay below the 1/3 s cap and count in full.
  Probe& p = probe("p");
  // After two frames the clock is at 0.625 s, with five calls due and two made. The eighth is due
  // at 1 s, in frame 8; the ninth, at 1.125 s, falls in frame 10.
  p.invokeRepeating("Ping", 0.125, 0.125);
  frames(2, 0.3125);   // each of these frames spans two or three periods
  frames(10, 0.0625);  // then half a period a frame
  // Due times stay 0.125, 0.25, 0.375, ...: one call a frame until the calls have caught up with
  // the clock at t = 1 (frame 8), then one every other frame. A call timed from the moment it
  // ran would have dropped to every other frame at once.
  EXPECT_EQ(journal.lines, (Lines{"p.Ping@1", "p.Ping@2", "p.Ping@3", "p.Ping@4", "p.Ping@5", "p.Ping@6", "p.Ping@7",
                                  "p.Ping@8", "p.Ping@10", "p.Ping@12"}));
}

TEST_F(SchedulerTest, TheSameNameTwiceIsTwoPendingCalls) {
  Probe& p = probe("p");
  p.invoke("Ping", 0.09);  // frame 6
  p.invoke("Ping", 0.19);  // frame 12
  // Stops between the two deadlines: the first call has run, and the second must still be reported
  // as pending.
  frames(9);
  EXPECT_EQ(journal.lines, (Lines{"p.Ping@6"}));
  EXPECT_TRUE(p.isInvoking("Ping"));
  frames(6);
  EXPECT_EQ(journal.lines, (Lines{"p.Ping@6", "p.Ping@12"}));
  EXPECT_FALSE(p.isInvoking("Ping"));
}

TEST_F(SchedulerTest, IsInvokingAnswersForPendingCallsOfThatComponent) {
  Probe& p = probe("p");
  Probe& other = probe("other");
  struct Step {
    const char* name;
    std::function<void()> act;
    bool ping;
    bool any;
  };
  // The steps build on one another and cannot be reordered. The 0.05 s Ping takes three frames, so
  // four are enough to finish it. The Pong set for 1 s stays pending through the later steps,
  // which is why the query without a name still answers true after the repeat is cancelled.
  const Step steps[] = {
      {"nothing scheduled", [] {}, false, false},
      {"another component's call", [&] { other.invoke("Ping", 0.05); }, false, false},
      {"a one-shot pending", [&] { p.invoke("Ping", 0.05); }, true, true},
      {"after it ran", [&] { frames(4); }, false, false},
      {"another name pending", [&] { p.invoke("Pong", 1); }, false, true},
      {"a repeat after its first call", [&] {
         p.invokeRepeating("Ping", 0, 0.05);
         frame();
       },
       true, true},
      {"the repeat cancelled by name", [&] { p.cancelInvoke("Ping"); }, false, true},
      {"everything cancelled", [&] { p.cancelInvoke(); }, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(p.isInvoking("Ping"), step.ping);
    EXPECT_EQ(p.isInvoking(), step.any);
  }
}

TEST_F(SchedulerTest, CancelInsideItsOwnCallbackStopsTheRepeat) {
  struct Row {
    const char* name;
    std::function<void(Probe&)> cancel;
    Lines expected;
  };
  // The Pong due at 0.09 s falls in frame 6, after the cancel in frame 3, so it shows whether the
  // cancel reached beyond its own name.
  const Row rows[] = {
      {"by name: other names stay", [](Probe& p) { p.cancelInvoke("Ping"); },
       {"p.Ping@1", "p.Ping@2", "p.Ping@3", "p.Pong@6"}},
      {"everything", [](Probe& p) { p.cancelInvoke(); }, {"p.Ping@1", "p.Ping@2", "p.Ping@3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    Probe& p = probe("p");
    // With one call a frame the repeat falls behind: at frame 3 the clock is at 0.05 s, and the
    // calls due at 0.03, 0.04 and 0.05 s have not run. The cancel has to drop this backlog as well
    // as the later calls.
    p.invokeRepeating("Ping", 0, 0.01);  // shorter than a frame: once every frame
    p.invoke("Pong", 0.09);
    p.onPing = [&](Probe& q) {
      if (q.pings == 3) row.cancel(q);
    };
    frames(10);
    EXPECT_EQ(journal.lines, row.expected);
    EXPECT_FALSE(p.isInvoking("Ping"));
    dispose(p.object());
  }
}

TEST_F(SchedulerTest, CancelTouchesOnlyThatComponentAndThatName) {
  struct Row {
    const char* name;
    bool sameObject;  // both components on one object: identity is the component, not the object
    std::function<void(Probe& a, Probe& b)> cancel;
    Lines expected;
  };
  // The first row cancels nothing and gives the full list that the others are read against. A
  // pending "Ping" appears twice for a, so cancelling by name must remove both and not just the
  // first one found.
  const Row rows[] = {
      {"nothing cancelled", false, [](Probe&, Probe&) {},
       {"a.Ping@6", "a.Ping@6", "a.Pong@6", "b.Ping@6", "b.Pong@6"}},
      {"both of a's Pings", false, [](Probe& a, Probe&) { a.cancelInvoke("Ping"); },
       {"a.Pong@6", "b.Ping@6", "b.Pong@6"}},
      {"all of a's calls", false, [](Probe& a, Probe&) { a.cancelInvoke(); }, {"b.Ping@6", "b.Pong@6"}},
      {"b's Pong", false, [](Probe&, Probe& b) { b.cancelInvoke("Pong"); },
       {"a.Ping@6", "a.Ping@6", "a.Pong@6", "b.Ping@6"}},
      {"a name nobody scheduled", false, [](Probe& a, Probe&) { a.cancelInvoke("Pung"); },
       {"a.Ping@6", "a.Ping@6", "a.Pong@6", "b.Ping@6", "b.Pong@6"}},
      {"a's Pings, b on the same object", true, [](Probe& a, Probe&) { a.cancelInvoke("Ping"); },
       {"a.Pong@6", "b.Ping@6", "b.Pong@6"}},
      {"all of a's calls, b on the same object", true, [](Probe& a, Probe&) { a.cancelInvoke(); },
       {"b.Ping@6", "b.Pong@6"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    Probe& a = probe("a");
    // The journal name belongs to the component, so lines from b can be told from a's even where
    // both sit on the object named "a".
    Probe& b = row.sameObject ? a.object().add<Probe>(&journal, "b") : probe("b");
    // All due together, so they also show the order of scheduling.
    a.invoke("Ping", 0.09);
    a.invoke("Ping", 0.09);
    a.invoke("Pong", 0.09);
    b.invoke("Ping", 0.09);
    b.invoke("Pong", 0.09);
    // Runs before any frame is ticked, while all five calls are still pending.
    row.cancel(a, b);
    frames(8);
    EXPECT_EQ(journal.lines, row.expected);
    world().destroy(a.object());
    dispose(b.object());
  }
}

TEST_F(SchedulerTest, CallsOutliveDisablingAndDeactivationButNotDestruction) {
  struct Row {
    const char* name;
    std::function<void(Probe&, eng::World&)> atFrame6;  // in the update of the frame the Ping is due
    Lines expected;
  };
  // Ping is due at 0.085 s, or 5.1 frames, so frame 6. Pong is due at 0.04, 0.09 and 0.14 s, in
  // frames 3, 6 and 9; the next, at 0.19 s, lies beyond the ten frames run.
  const Lines all = {"p.Pong@3", "p.Ping@6", "p.Pong@6", "p.Pong@9"};
  // The action comes in frame 6's update, before that frame's delayed calls, so destroying at once
  // loses both of them. With a 0.01 s delay the object is still there when they run, and has gone
  // before the Pong of frame 9.
  const Row rows[] = {
      {"component disabled", [](Probe& p, eng::World&) { p.setEnabled(false); }, all},
      {"object deactivated", [](Probe& p, eng::World&) { p.object().setActive(false); }, all},
      {"parent deactivated", [](Probe& p, eng::World&) { p.object().parent()->setActive(false); }, all},
      {"component destroyed", [](Probe& p, eng::World& w) { w.destroy(p); }, {"p.Pong@3"}},
      {"object destroyed", [](Probe& p, eng::World& w) { w.destroy(p.object()); }, {"p.Pong@3"}},
      {"parent destroyed", [](Probe& p, eng::World& w) { w.destroy(*p.object().parent()); }, {"p.Pong@3"}},
      {"object destroyed after a delay: calls run until it goes",
       [](Probe& p, eng::World& w) { w.destroy(p.object(), 0.01); }, {"p.Pong@3", "p.Ping@6", "p.Pong@6"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    journal.restart();
    eng::Object& parent = world().create("parent");
    // Kept as a reference because one row destroys the parent. In the other rows disposing of the
    // parent takes the child, and any repeat still running on it, along.
    eng::ObjectRef parentRef(parent);
    Probe& p = probe("p", &parent);
    p.invoke("Ping", 0.085);               // frame 6, due before that frame's Pong
    p.invokeRepeating("Pong", 0.04, 0.05);  // frames 3, 6, 9
    p.onUpdate = [&](Probe& q) {
      if (q.frame() == 6) row.atFrame6(q, world());
    };
    frames(10);
    EXPECT_EQ(journal.lines, row.expected);
    dispose(parentRef);
  }
}

TEST_F(SchedulerTest, AnUnknownOperationNameIsLoggedOnceAndNothingIsScheduled) {
  struct Row {
    const char* name;
    std::function<void(Probe&)> call;
  };
  const Row rows[] = {
      {"invoke", [](Probe& p) { p.invoke("Pnig", 0.1); }},
      {"invokeRepeating", [](Probe& p) { p.invokeRepeating("Pnig", 0, 0.1); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.log.clear();
    Probe& p = probe("p");
    // The misspelt name is reported by the call itself, so the log is checked before any frame
    // runs.
    row.call(p);
    ASSERT_EQ(engine.log.lines().size(), 1u);
    const std::string& line = engine.log.lines()[0];
    // Enough to find and fix it: the component, its object and the name.
    EXPECT_NE(line.find("Probe"), std::string::npos) << line;
    EXPECT_NE(line.find("\"p\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"Pnig\""), std::string::npos) << line;
    EXPECT_FALSE(p.isInvoking());
    // Cancelling an unknown name must not add to the log, as the second count below confirms.
    p.cancelInvoke("Pnig");
    // Ten frames are about 0.17 s, past the 0.1 s delay, so a call scheduled despite the error
    // would have had time to come due.
    frames(10);
    EXPECT_EQ(engine.log.lines().size(), 1u);
    dispose(p.object());
  }
}

TEST_F(SchedulerTest, ScaledFrameTimeIsCappedAtAThirdOfASecondTimesTheScale) {
  struct Row {
    const char* name;
    double dt;
    double scale;
    double scaled;
  };
  // Scaled time is the smaller of dt and 1/3 s, times the scale. For 0.5 s at double speed that is
  // 1/3 times 2, or 2/3; scaling before capping would give 1/3.
  const Row rows[] = {
      {"an ordinary frame", 1.0 / 60, 1, 1.0 / 60},
      {"half speed", 0.1, 0.5, 0.05},
      {"a stall of a second", 1, 1, 1.0 / 3},
      {"a stall at half speed", 1, 0.5, 1.0 / 6},
      {"double speed is capped before it is scaled", 0.5, 2, 2.0 / 3},
      {"paused", 1, 0, 0},
      {"back after a minute in the background", 60, 1, 1.0 / 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(row.scale);
    frame();
    // Both clocks keep running from row to row, so each row measures how far one frame moves them.
    const double scaledBefore = engine.time.time, unscaledBefore = engine.time.unscaledTime;
    frame(row.dt);
    EXPECT_DOUBLE_EQ(engine.time.deltaTime, row.scaled);
    EXPECT_DOUBLE_EQ(engine.time.unscaledDeltaTime, row.dt);
    // Subtracting two running totals leaves rounding error, hence a tolerance here and a tighter
    // comparison for the frame's own values above.
    EXPECT_NEAR(engine.time.time - scaledBefore, row.scaled, 1e-9);
    EXPECT_NEAR(engine.time.unscaledTime - unscaledBefore, row.dt, 1e-9);  // time away counts in full
  }
}

TEST_F(SchedulerTest, ATimeScaleChangeCountsFromTheNextFrame) {
  struct Row {
    const char* name;
    bool inUpdate;  // else between frames 2 and 3
    double scale;
  };
  const Row rows[] = {
      {"paused from an update", true, 0},
      {"half speed from an update", true, 0.5},
      {"paused between frames", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(1);
    // Runs one frame at normal speed before the journal's zero is set, so the previous row's scale
    // has no part in the frames counted below.
    frame();
    journal.restart();
    std::vector<double> seen;  // deltaTime in frames 1, 2, 3
    Probe& p = probe("p");
    p.onUpdate = [&](Probe& q) {
      // Sampled ahead of the scale change, so each entry is the value the frame began with.
      seen.push_back(engine.time.deltaTime);
      if (row.inUpdate && q.frame() == 2) engine.time.setTimeScale(row.scale);
    };
    frames(2);
    if (!row.inUpdate) engine.time.setTimeScale(row.scale);
    frame();
    // Exact comparison works because the scales are 0 and 0.5, and halving a double brings no
    // rounding. Three entries also show that updates go on at scale 0.
    EXPECT_EQ(seen, (std::vector<double>{1.0 / 60, 1.0 / 60, row.scale / 60}));
    dispose(p.object());
  }
}

}  // namespace
