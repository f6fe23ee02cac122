#pragma once
// The engine: every service of the running game, and the frame.
//
// tick() is the one function that runs a frame; it lists the phases in order with the reason for
// each. The desktop front end and the headless runner are its only two callers: time and input
// come in from outside, so headless runs are exact and free of the wall clock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Overlay.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"

namespace eng {

class Engine {
public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Components reach the services through it.
  static Engine& get() { return *current_; }
  static bool exists() { return current_ != nullptr; }

  // Declaration order is construction order: later services use earlier ones.
  Log log;
  Random random;
  Time time;
  Scheduler scheduler{time, log};
  World world{scheduler, log};
  SceneManager scenes{world};
  Input input;
  Physics2D physics;
  Audio audio;
  UISystem ui;
  SettingsStore settings;
  Platform platform{log};
  Analytics analytics{log};
  SpriteCatalogue sprites;
  Overlay overlay;

  int screenWidth = 1080;
  int screenHeight = 1920;

  // Drawing, set by a front end that draws (phase 8); not called while a scene is being built.
  std::function<void()> draw;

  void tick(const FrameInput& in);

  // Background or a minimised window: no frames run meanwhile; the store is committed now and
  // the first frame back is capped by the usual maximum frame time.
  void pause();
  void resume();
  bool paused() const { return paused_; }

  // The number of the frame being run, or of the last one run when between frames.
  uint64_t frame() const { return time.frameCount; }

private:
  static Engine* current_;
  bool paused_ = false;
  double fixedBacklog_ = 0;
};

}  // namespace eng
