#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

Engine* Engine::current_ = nullptr;

Engine::Engine() { current_ = this; }

Engine::~Engine() {
  // Objects go first, kept ones too, while this is still the running engine: their onDisable and
  // onDestroy hooks may use the services.
  for (Object* r : world.roots()) r->keepAcrossLoads = false;
  world.destroyAllExceptKept();
  settings.close();
  if (current_ == this) current_ = nullptr;
}

void Engine::tick(const FrameInput& in) {
  // 1. Time first: every later phase reads this frame's clocks.
  time.beginFrame(in.dt);
  scheduler.beginFrame(time.frameCount);
  world.setScaledTime(time.time);

  // 2. A load asked for last frame: the new scene is complete before anything of it runs.
  scenes.processPending();

  // 3. Physics in fixed steps of scaled time, so the simulation does not depend on frame rate
  //    and stands still at time scale 0. The backlog is capped so a slow frame cannot snowball.
  fixedBacklog_ += time.deltaTime;
  const double step = time.fixedDeltaTime;
  const double maxBacklog = step * 8;
  if (fixedBacklog_ > maxBacklog) fixedBacklog_ = maxBacklog;
  const double frameDelta = time.deltaTime;
  while (fixedBacklog_ + 1e-9 >= step && step > 0) {
    fixedBacklog_ -= step;
    time.inFixedStep = true;
    time.deltaTime = step;
    time.fixedTime += step;
    world.runFixedUpdates();
    physics.step(step);
    time.inFixedStep = false;
  }
  time.deltaTime = frameDelta;

  // 4. Input becomes visible; widgets take their presses before the game's updates read input.
  input.apply(in);
  ui.dispatch(input);

  // 5. Per-frame work. The overlay is asked for afresh by this frame's updates.
  overlay.clear();
  world.runUpdates();

  // 6. Delayed and repeating calls, then routine resumptions, in due order; then the real-time
  //    calls, which ignore the time scale. None of them sees what was scheduled this frame.
  scheduler.runDue();
  scheduler.runRealtime();

  // 7. Work that must see everything the frame's updates did (cameras, followers).
  world.runLateUpdates();

  // 8. Drawing; not while a scene is still being built: the screen keeps the last picture.
  audio.update(time.unscaledTime);
  if (draw && !scenes.loading()) draw();

  // 9. End-of-frame waits run headless too, so routines behave the same in both modes.
  scheduler.runEndOfFrame();

  // 10. Destruction last: anything that used an object this frame has finished with it; a share
  //     of what a load unloaded is freed. Then the frame's writes to the store are committed
  //     together.
  world.destroyDue(time.time);
  world.flushDestroyed();
  world.freeUnloaded();
  settings.commitFrame();
}

void Engine::pause() {
  if (paused_) return;
  paused_ = true;
  settings.flush();
}

void Engine::resume() { paused_ = false; }

}  // namespace eng
