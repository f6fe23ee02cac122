/*
 * Steps the clocks for a new frame: a 2 s stall at scale 0.5 adds 1/6 s to time but 2 s to
 * unscaledTime.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace eng {

void Time::beginFrame(double unscaledDt) {
  timeScale_ = pendingScale_;
  ++frameCount;
  unscaledDeltaTime = unscaledDt;
  unscaledTime += unscaledDt;
  deltaTime = std::min(unscaledDt, maxDelta) * timeScale_;
  time += deltaTime;
}

}  // namespace eng
