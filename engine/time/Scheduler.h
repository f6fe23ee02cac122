#pragma once
// Delayed calls, repeating calls, timed routines and real-time calls.
//
// Identity is (owning component, operation name): cancelling never touches another owner's
// calls, and the same name scheduled twice is two pending calls. Rules, each pinned by a test:
// - Nothing scheduled in a frame runs in that frame, even with delay 0.
// - Due calls run by due time, then by the order in which they were scheduled.
// - A repeating call fires at most once per frame; its next due time is the previous due time
//   plus the period, so a long frame does not make it drift.
// - A call whose owner is destroyed is dropped from the moment of the destroy call; a disabled
//   or deactivated owner still gets its calls.
// - Cancelled entries are marked during a pass and compacted after it. A repeat re-armed during
//   the pass waits outside the heap until the pass ends; cancel and isInvoking look at the calls
//   themselves, not at the heap, so a callback can cancel its own repeat.
// The heap holds 16-byte keys (due time; order and slot) and the calls sit in slots beside it: a
// pass over thousands of pending calls moves small keys, not whole calls. A slot is held until its key
// has left the heap, so a key never names a slot that was given to another call.
// Routines are stopped for good when their object leaves the active hierarchy or is destroyed. A
// routine's turn is checked again just before it resumes, because an earlier step of the same
// pass may have stopped it, or stopped it and started another in its place.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace eng {

class Component;
class Log;
struct Operation;

class Scheduler {
public:
  Scheduler(Time& time, Log& log);
  ~Scheduler();

  static Scheduler* current() { return current_; }

  // Delayed and repeating calls (scaled time). period < 0 means a one-shot.
  void invoke(Component& owner, std::string_view op, double delay, double period = -1);
  void cancel(const Component& owner, std::string_view op);
  void cancelAll(const Component& owner);
  bool isInvoking(const Component& owner, std::string_view op) const;
  bool isInvoking(const Component& owner) const;
  size_t pendingCalls() const { return live_; }
  // Of those, the calls whose owner still lives: pendingCalls() also counts the calls of owners
  // destroyed since, until they come due and are dropped.
  size_t pendingCallsOfLiveOwners() const;

  // Routines: the first step runs at once, up to the first wait.
  Id start(Component& owner, Routine routine);
  // A routine listed in the owner's operations table; a name that is not listed there as a
  // routine is logged as a configuration fault and nothing starts.
  Id startByName(Component& owner, std::string_view op);
  void stop(Id routine);
  void stopRoutinesOf(const Component& owner);
  size_t runningRoutines() const;

  // Real-time delayed calls (the Invoker): run once when the unscaled time since start reaches
  // the moment of queuing plus the delay, whatever the time scale. They cannot be cancelled; a
  // call bound to an owner that is gone is dropped.
  void invokeRealtime(std::function<void()> fn, double delay, Id owner = {});
  size_t pendingRealtimeCalls() const { return realtime_.size(); }

  // A pending call's place in the heap: its due time, then its sequence number and slot packed
  // as (sequence << 24) | slot, so that the order of scheduling breaks ties.
  struct Key {
    double due;
    uint64_t order;
  };

  // Engine::tick phases.
  void beginFrame(uint64_t frame) { frame_ = frame; }
  void runDue();         // delayed calls, then routine resumptions
  void runEndOfFrame();  // routines waiting for the end of the frame
  void runRealtime();    // the Invoker's queue

private:
  struct Call {
    double period;   // < 0: one-shot
    uint64_t frame;  // frame in which it was (re)scheduled
    Id owner;
    const Operation* op;
    bool cancelled;
    bool used;
  };
  struct RoutineSlot {
    Routine::Handle h;
    Id owner;
    uint32_t generation = 0;
    WaitKind wait = WaitKind::None;
    double due = 0;
    uint64_t frame = 0;
    uint64_t seq = 0;
    bool running = false;
    bool stopped = false;
  };
  struct RealtimeCall {
    double due;
    uint64_t seq;
    uint64_t frame;  // frame in which it was queued
    Id owner;
    std::function<void()> fn;
  };

  struct DueRoutine {
    uint32_t index;
    uint32_t generation;
    double due;
    uint64_t seq;
  };

  void push(Key k);
  void release(uint32_t slot);
  template <class Fn> void forEachPending(Fn&& fn);
  template <class Pred> bool anyPending(Pred&& pred) const;
  bool resumable(const DueRoutine& d) const;
  void resumeAll(std::vector<DueRoutine>& due);
  void resume(uint32_t index);
  void park(uint32_t index);  // after a resume: schedule the next wait or finish
  void finish(uint32_t index);

  static Scheduler* current_;
  Time& time_;
  Log& log_;
  uint64_t frame_ = 0;
  uint64_t seq_ = 0;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeCalls_;
  std::vector<Key> heap_;      // min-heap on (due, seq)
  std::vector<Key> deferred_;  // during a pass: due but scheduled this frame, and re-armed repeats
  size_t live_ = 0;            // calls neither cancelled nor run
  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> freeRoutines_;
  std::vector<DueRoutine> dueRoutines_;  // scratch of one pass, kept to avoid allocating per frame
  std::vector<RealtimeCall> realtime_;
};

}  // namespace eng
