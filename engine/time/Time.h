#pragma once
// The clocks of one frame. Written by Engine::tick, read by everyone.
#include <cstdint>

namespace eng {

// A deadline within a microsecond of the clock counts as reached. Frame times such as 1/60 s are
// not exact in binary, so thirty of them add up to just under 0.5 s; a 0.5 s wait must still end
// on frame 30, not 31. A microsecond is far above that drift and far below any frame.
constexpr double kDueSlack = 1e-6;
constexpr bool isDue(double due, double now) { return due <= now + kDueSlack; }

struct Time {
  // Scaled frame time = min(unscaled, maxDelta) * timeScale; inside a fixed step it is the step.
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double maxDelta = 1.0 / 3.0;
  double time = 0;           // scaled seconds since start
  double unscaledTime = 0;   // real seconds since start, time away included
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;

  double timeScale() const { return timeScale_; }
  // A change made during a frame counts from the next frame.
  void setTimeScale(double s) { pendingScale_ = s < 0 ? 0 : s; }

  // Engine only.
  void beginFrame(double unscaledDt);

private:
  double timeScale_ = 1;
  double pendingScale_ = 1;
};

}  // namespace eng
