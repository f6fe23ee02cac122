/*
 * Holds the parts of Component that need the world or the scheduler, and the helpers behind
 * operation lookup, class names and kind numbers. Timed calls and routines are forwarded to the
 * current Scheduler with this component as their owner; enable changes are passed on to the
 * current World.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/time/Scheduler.h"

namespace eng {

const Operation* findOperation(std::span<const Operation> table, std::string_view name) {
  // The result points into the caller's table, so it is valid only as long as that table is.
  for (const Operation& op : table)
    if (op.name == name) return &op;
  return nullptr;
}

uint32_t kind::allocate() {
  static std::atomic<uint32_t> next{0};
  const uint32_t k = next.fetch_add(1, std::memory_order_relaxed);
  // Kinds index the answer tables of kMaxKinds entries, so numbers past the end become kNone and
  // lookups fall back to dynamic_cast.
  return k < kMaxKinds ? k : kNone;
}

std::string demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The name is copied before the buffer, which __cxa_demangle allocates with malloc, is freed. On
  // failure the mangled name stands in.
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  // The dump and lookups use the bare class name.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

Transform& Component::transform() const { return object_->transform; }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Before the component is attached only the flag changes; there is no object for the world to
  // act on yet.
  if (object_) World::current()->onEnabledChanged(*this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view op, double seconds) { Scheduler::current()->invoke(*this, op, seconds); }

void Component::invokeRepeating(std::string_view op, double first, double period) {
  Scheduler::current()->invoke(*this, op, first, period < 0 ? 0 : period);
}

void Component::cancelInvoke(std::string_view op) { Scheduler::current()->cancel(*this, op); }
void Component::cancelInvoke() { Scheduler::current()->cancelAll(*this); }
bool Component::isInvoking(std::string_view op) const { return Scheduler::current()->isInvoking(*this, op); }
bool Component::isInvoking() const { return Scheduler::current()->isInvoking(*this); }

RoutineId Component::startRoutine(Routine routine) { return {Scheduler::current()->start(*this, std::move(routine))}; }

RoutineId Component::startRoutine(std::string_view name) { return {Scheduler::current()->startByName(*this, name)}; }

void Component::stopRoutine(RoutineId id) { Scheduler::current()->stop(id.id); }
void Component::stopAllRoutines() { Scheduler::current()->stopRoutinesOf(*this); }

}  // namespace eng
