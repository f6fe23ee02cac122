#pragma once
// Real-time delayed calls, for code that must keep its timing while the game is paused (time
// scale 0): a countdown on a pause panel, a reward that arrives after an advert. There is nothing
// to set up: the calls go to the running engine's scheduler, which is there as soon as an engine
// is. A call runs once, at the unscaled moment it asked for, cannot be cancelled, and is dropped
// if the component it is bound to is destroyed first.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Scheduler.h"

namespace eng {

class Invoker {
public:
  static void invokeDelayed(std::function<void()> fn, double delay, const Component* owner = nullptr) {
    if (Scheduler* s = Scheduler::current()) s->invokeRealtime(std::move(fn), delay, owner ? owner->id() : Id{});
  }
};

}  // namespace eng
