#include "engine/time/Scheduler.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace eng {

Scheduler* Scheduler::current_ = nullptr;

Scheduler::Scheduler(Time& time, Log& log) : time_(time), log_(log) { current_ = this; }

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Delayed and repeating calls

namespace {
bool before(const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; }

// Keys order by due time, then by scheduling order. Due times are never negative, so their bit
// patterns order like the numbers, and the pair compares as one 128-bit integer: the heap then
// sifts without the branches a field-by-field compare mispredicts, which was most of the cost
// of a pass over thousands of pending calls.
bool keyBefore(const Scheduler::Key& a, const Scheduler::Key& b) {
  const uint64_t da = std::bit_cast<uint64_t>(a.due), db = std::bit_cast<uint64_t>(b.due);
#if defined(__SIZEOF_INT128__)
  using U128 = unsigned __int128;
  return ((U128(da) << 64) | a.order) < ((U128(db) << 64) | b.order);
#else
  return da < db || (da == db && a.order < b.order);
#endif
}
bool keyAfter(const Scheduler::Key& a, const Scheduler::Key& b) { return keyBefore(b, a); }

constexpr int kSlotBits = 24;
constexpr uint64_t kSlotMask = (uint64_t(1) << kSlotBits) - 1;
uint32_t slotOf(const Scheduler::Key& k) { return uint32_t(k.order & kSlotMask); }
}  // namespace

void Scheduler::push(Key k) {
  heap_.push_back(k);
  std::push_heap(heap_.begin(), heap_.end(), keyAfter);
}

void Scheduler::release(uint32_t slot) {
  calls_[slot].used = false;
  freeCalls_.push_back(slot);
}

void Scheduler::invoke(Component& owner, std::string_view name, double delay, double period) {
  const Operation* op = findOperation(owner.operations(), name);
  if (!op || !op->call) {
    log_.line("config fault: " + std::string(owner.typeName()) + " on \"" + owner.object().name() +
              "\" has no operation \"" + std::string(name) + "\" to call later; " +
              (op ? "it is a routine: start it with startRoutine" : "add it to its operations table"));
    return;
  }
  if (delay < 0) delay = 0;
  if (period >= 0 && period < 1e-6) period = 1e-6;  // a zero period would fire every frame forever
  uint32_t slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    if (calls_.size() > kSlotMask) {
      log_.line("too many pending calls: \"" + std::string(name) + "\" on \"" + owner.object().name() +
                "\" dropped; something schedules calls faster than they run");
      return;
    }
    slot = uint32_t(calls_.size());
    calls_.push_back({});
  }
  calls_[slot] = {period, frame_, owner.id(), op, false, true};
  // The sequence number wraps after 2^40 calls; only the order of calls due at the same moment
  // could suffer, after years of play.
  push({time_.time + delay, (seq_++ << kSlotBits) | slot});
  ++live_;
}

template <class Fn> void Scheduler::forEachPending(Fn&& fn) {
  for (Call& c : calls_)
    if (c.used && !c.cancelled) fn(c);
}

template <class Pred> bool Scheduler::anyPending(Pred&& pred) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.used && !c.cancelled && pred(c); });
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
  forEachPending([&](Call& c) {
    if (c.owner == owner.id() && c.op->name == name) {
      c.cancelled = true;
      --live_;
    }
  });
}

void Scheduler::cancelAll(const Component& owner) {
  forEachPending([&](Call& c) {
    if (c.owner == owner.id()) {
      c.cancelled = true;
      --live_;
    }
  });
}

size_t Scheduler::pendingCallsOfLiveOwners() const {
  const World* world = World::current();
  if (!world) return 0;
  return size_t(std::count_if(calls_.begin(), calls_.end(), [world](const Call& c) {
    if (!c.used || c.cancelled) return false;
    const Component* owner = world->resolveComponent(c.owner);
    return owner && !owner->destroyed();
  }));
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
  return anyPending([&](const Call& c) { return c.owner == owner.id() && c.op->name == name; });
}

bool Scheduler::isInvoking(const Component& owner) const {
  return anyPending([&](const Call& c) { return c.owner == owner.id(); });
}

void Scheduler::runDue() {
  World* world = World::current();
  while (!heap_.empty() && isDue(heap_.front().due, time_.time)) {
    std::pop_heap(heap_.begin(), heap_.end(), keyAfter);
    const Key k = heap_.back();
    heap_.pop_back();
    const uint32_t slot = slotOf(k);
    // No reference into calls_ is kept across the callback: it may schedule and grow calls_.
    Call& c = calls_[slot];
    if (c.cancelled) {
      release(slot);
      continue;
    }
    Component* owner = world ? world->resolveComponent(c.owner) : nullptr;
    if (!owner || owner->destroyed()) {
      --live_;
      release(slot);
      continue;
    }
    if (c.frame == frame_) {
      deferred_.push_back(k);
      continue;
    }
    const Operation* op = c.op;
    if (c.period >= 0) {
      // Re-armed before the call, so that a cancel inside the callback finds it.
      c.frame = frame_;
      deferred_.push_back({k.due + c.period, k.order});
    } else {
      --live_;
      release(slot);
    }
    op->call(*owner);
  }
  for (const Key& d : deferred_) {
    if (calls_[slotOf(d)].cancelled)
      release(slotOf(d));
    else
      push(d);
  }
  deferred_.clear();
  // A cancel only marks its call; drop the keys of cancelled calls once they are most of the heap.
  if (heap_.size() > 64 && live_ * 2 < heap_.size()) {
    std::erase_if(heap_, [&](const Key& k) {
      if (!calls_[slotOf(k)].cancelled) return false;
      release(slotOf(k));
      return true;
    });
    std::make_heap(heap_.begin(), heap_.end(), keyAfter);
  }

  // Routine resumptions, by due time then by the order in which their waits began. A wait for
  // the next frame is due as the frame begins, before any wait of seconds that ends within it.
  dueRoutines_.clear();
  for (uint32_t i = 0; i < routines_.size(); ++i) {
    const RoutineSlot& r = routines_[i];
    if (!r.h || r.stopped || r.frame == frame_) continue;
    if (r.wait == WaitKind::NextFrame || (r.wait == WaitKind::Seconds && isDue(r.due, time_.time)) ||
        (r.wait == WaitKind::RealSeconds && isDue(r.due, time_.unscaledTime)))
      dueRoutines_.push_back({i, r.generation, r.wait == WaitKind::NextFrame ? 0 : r.due, r.seq});
  }
  std::sort(dueRoutines_.begin(), dueRoutines_.end(), [](const DueRoutine& a, const DueRoutine& b) { return before(a, b); });
  resumeAll(dueRoutines_);
}

// ---------------------------------------------------------------------------------------------
// Routines

Id Scheduler::startByName(Component& owner, std::string_view name) {
  const Operation* op = findOperation(owner.operations(), name);
  if (!op || !op->routine) {
    log_.line("config fault: " + std::string(owner.typeName()) + " on \"" + owner.object().name() +
              "\" has no routine \"" + std::string(name) + "\" to start; " +
              (op ? "it is a plain operation: call or invoke it" : "add it to its operations table"));
    return {};
  }
  return start(owner, op->routine(owner));
}

Id Scheduler::start(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.object().activeInHierarchy() || owner.destroyed()) {
    log_.line("routine not started: \"" + owner.object().name() + "\" is inactive or destroyed (" +
              std::string(owner.typeName()) + "); start it once the object is active");
    return {};
  }
  uint32_t index;
  if (!freeRoutines_.empty()) {
    index = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    index = uint32_t(routines_.size());
    routines_.push_back({});
  }
  RoutineSlot& r = routines_[index];
  r.h = routine.release();
  r.owner = owner.id();
  owner.hadRoutines_ = true;
  if (++r.generation == 0) r.generation = 1;
  r.stopped = false;
  r.running = false;
  r.wait = WaitKind::None;
  const Id id{index, r.generation};
  resume(index);
  return id;
}

bool Scheduler::resumable(const DueRoutine& d) const {
  const RoutineSlot& r = routines_[d.index];
  return r.generation == d.generation && r.h && !r.stopped;
}

void Scheduler::resumeAll(std::vector<DueRoutine>& due) {
  World* world = World::current();
  for (const DueRoutine& d : due) {
    if (!resumable(d)) continue;
    // Destroying an object stops its routines at once, though the object itself goes at the end
    // of the frame; a routine of an object deactivated while the world was being built was
    // never told. Both end here instead of resuming.
    const Component* owner = world ? world->resolveComponent(routines_[d.index].owner) : nullptr;
    if (!owner || owner->destroyed() || !owner->object().activeInHierarchy()) {
      finish(d.index);
      continue;
    }
    resume(d.index);
  }
  due.clear();
}

void Scheduler::resume(uint32_t index) {
  {
    RoutineSlot& r = routines_[index];
    r.running = true;
    r.wait = WaitKind::None;
    r.h.resume();  // may start other routines and grow routines_: no reference kept across it
  }
  RoutineSlot& r = routines_[index];
  r.running = false;
  if (r.h.promise().error) {
    log_.line("routine ended by an exception");
    finish(index);
    return;
  }
  if (r.stopped || r.h.done()) {
    finish(index);
    return;
  }
  park(index);
}

void Scheduler::park(uint32_t index) {
  RoutineSlot& r = routines_[index];
  auto& p = r.h.promise();
  r.wait = p.wait;
  r.seq = seq_++;
  r.frame = frame_;
  if (r.wait == WaitKind::Seconds) r.due = time_.time + std::max(0.0, p.amount);
  if (r.wait == WaitKind::RealSeconds) r.due = time_.unscaledTime + std::max(0.0, p.amount);
}

void Scheduler::finish(uint32_t index) {
  RoutineSlot& r = routines_[index];
  if (r.h) r.h.destroy();
  r.h = {};
  r.stopped = false;
  if (++r.generation == 0) r.generation = 1;
  freeRoutines_.push_back(index);
}

void Scheduler::stop(Id id) {
  if (id.index >= routines_.size()) return;
  RoutineSlot& r = routines_[id.index];
  if (r.generation != id.generation || !r.h) return;
  if (r.running) {
    r.stopped = true;  // it stopped itself: destroyed once it suspends
  } else {
    finish(id.index);
  }
}

void Scheduler::stopRoutinesOf(const Component& owner) {
  if (!owner.hadRoutines_) return;
  for (uint32_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& r = routines_[i];
    if (!r.h || r.owner != owner.id()) continue;
    if (r.running) {
      r.stopped = true;
    } else {
      finish(i);
    }
  }
}

size_t Scheduler::runningRoutines() const {
  size_t n = 0;
  for (const auto& r : routines_)
    if (r.h && !r.stopped) ++n;
  return n;
}

void Scheduler::runEndOfFrame() {
  dueRoutines_.clear();
  for (uint32_t i = 0; i < routines_.size(); ++i) {
    const RoutineSlot& r = routines_[i];
    if (r.h && !r.stopped && r.wait == WaitKind::EndOfFrame) dueRoutines_.push_back({i, r.generation, 0, r.seq});
  }
  std::sort(dueRoutines_.begin(), dueRoutines_.end(),
            [](const DueRoutine& a, const DueRoutine& b) { return a.seq < b.seq; });
  resumeAll(dueRoutines_);
}

// ---------------------------------------------------------------------------------------------
// Real-time calls

void Scheduler::invokeRealtime(std::function<void()> fn, double delay, Id owner) {
  realtime_.push_back({time_.unscaledTime + std::max(0.0, delay), seq_++, frame_, owner, std::move(fn)});
}

void Scheduler::runRealtime() {
  if (realtime_.empty()) return;
  std::vector<RealtimeCall> due;
  std::erase_if(realtime_, [&](RealtimeCall& c) {
    if (c.frame == frame_ || !isDue(c.due, time_.unscaledTime)) return false;
    due.push_back(std::move(c));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return before(a, b); });
  World* world = World::current();
  for (auto& c : due) {
    if (c.owner) {
      const Component* owner = world ? world->resolveComponent(c.owner) : nullptr;
      if (!owner || owner->destroyed()) continue;
    }
    c.fn();
  }
}

}  // namespace eng
