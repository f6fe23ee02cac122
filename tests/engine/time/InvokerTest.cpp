/*
 * Checks calls queued through Invoker::invokeDelayed by recording the frame in which they run. A
 * test zeroes the frame count with restart(), gives a fresh Owner an update hook that acts in a
 * chosen frame, ticks some frames and compares `fired` with the expected list. restart() comes
 * first because the hook and the recorded frames both count from `zero`. The owner's object is
 * gone, and one more frame has run, before the next row starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/time/Invoker.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Frames = std::vector<uint64_t>;

struct Owner : eng::ComponentOf<Owner> {
  std::function<void(Owner&)> onUpdate;
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
};

struct InvokerTest : EngineFixture {
  uint64_t zero = 0;
  Frames fired;  // frames, counted from `zero`, in which a queued call ran
  uint64_t now() const { return engine.time.frameCount - zero; }
  std::function<void()> record() {
    return [this] { fired.push_back(now()); };
  }
  void restart() {
    zero = engine.time.frameCount;
    fired.clear();
  }
};

TEST_F(InvokerTest, ARealtimeCallRunsOnUnscaledTimeAndOnlyItsOwnerGoingStopsIt) {
  struct Row {
    const char* name;
    double scale;
    double dt;
    double delay;
    bool bound;
    std::function<void(Owner&, eng::World&)> atFrame;  // in the owner's update
    uint64_t actAt;
    Frames expected;
  };
  const auto nothing = [](Owner&, eng::World&) {};
  // Half a second at 1/60 s a frame is frame 30 whatever the time scale. The stalled row passes
  // 2.5 s on its third 1 s frame; if frames were capped at 1/3 s it would take eight.
  const Row rows[] = {
      {"time scale 0", 0, 1.0 / 60, 0.5, true, nothing, 1, {30}},
      {"half speed", 0.5, 1.0 / 60, 0.5, true, nothing, 1, {30}},
      {"stalled frames count in full", 1, 1.0, 2.5, true, nothing, 1, {3}},
      {"no owner", 1, 1.0 / 60, 0.5, false, nothing, 1, {30}},
      {"owner disabled", 1, 1.0 / 60, 0.5, true, [](Owner& o, eng::World&) { o.setEnabled(false); }, 1, {30}},
      {"owner's object deactivated", 1, 1.0 / 60, 0.5, true,
       [](Owner& o, eng::World&) { o.object().setActive(false); }, 1, {30}},
      {"owner cancels its calls: not these", 1, 1.0 / 60, 0.5, true, [](Owner& o, eng::World&) { o.cancelInvoke(); },
       1, {30}},
      {"owner destroyed", 1, 1.0 / 60, 0.5, true, [](Owner& o, eng::World& w) { w.destroy(o); }, 1, {}},
      {"owner's object destroyed", 1, 1.0 / 60, 0.5, true,
       [](Owner& o, eng::World& w) { w.destroy(o.object()); }, 1, {}},
      {"owner's object destroyed in the frame the call is due", 1, 1.0 / 60, 0.5, true,
       [](Owner& o, eng::World& w) { w.destroy(o.object()); }, 30, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.time.setTimeScale(row.scale);
    restart();
    Owner& owner = world().create("owner").add<Owner>();
    // Taken before any frame runs, since a row may destroy the owner and leave the `owner`
    // reference dangling.
    eng::ObjectRef ownerObject(owner.object());
    owner.onUpdate = [&](Owner& o) {
      if (now() == row.actAt) row.atFrame(o, world());
    };
    eng::Invoker::invokeDelayed(record(), row.delay, row.bound ? &owner : nullptr);
    // Runs five frames past the expected one to catch a repeated call. Where none is expected, 40
    // frames go well past frame 30, when it would have run.
    frames(int(row.expected.empty() ? 40 : row.expected[0] + 5), row.dt);
    EXPECT_EQ(fired, row.expected);
    if (ownerObject) world().destroy(*ownerObject);
    frame();
  }
}

TEST_F(InvokerTest, ARealtimeCallQueuedInAFrameWaitsForTheNextEvenWithNoDelay) {
  struct Row {
    const char* name;
    bool chained;  // the call queues a second one from inside itself
    Frames expected;
  };
  const Row rows[] = {
      {"queued from an update", false, {3}},
      {"queued from another real-time call", true, {3, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    Owner& owner = world().create("owner").add<Owner>();
    owner.onUpdate = [&](Owner& o) {
      // Queues once, in frame 2; without this test every update would queue another call.
      if (now() != 2) return;
      eng::Invoker::invokeDelayed(
          [&] {
            fired.push_back(now());
            if (row.chained) eng::Invoker::invokeDelayed(record(), 0, &o);
          },
          0, &o);
    };
    frames(6);
    EXPECT_EQ(fired, row.expected);
    world().destroy(owner.object());
    frame();
  }
}

}  // namespace
