#pragma once
// The desktop front end's two entry points: the windowed main loop and the screenshot writer.
//
// It knows the engine and nothing of the program around it: the command line's stop conditions
// and the input script come in as plain callbacks, so app/main.cpp adapts its own types to these.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/input/Input.h"

namespace eng {
class Engine;
}

namespace sdlfront {

// What one frame took, in milliseconds: the engine's tick without its drawing, the drawing, the
// present, all the work of the frame, and the time since the frame before.
struct FrameTiming {
  double tickMs = 0, drawMs = 0, presentMs = 0, workMs = 0, intervalMs = 0;
};

struct WindowedRun {
  // True once the run should end (asked before every frame).
  std::function<bool(const eng::Engine&)> stopDue;
  // Adds scripted input to the frame that will end at `frameTime` (unscaled seconds); may throw,
  // which ends the loop with the window closed cleanly.
  std::function<void(double frameTime, eng::FrameInput&)> feed;
  // True once the script has asked to quit; the frame it asked in is still finished.
  std::function<bool()> quitRequested;
  // Keep the last frame's pixels for writeScreenshot (read back before it is presented).
  bool keepLastFrame = false;
  // After the first frame is on screen: milliseconds since start-up began, and the window and
  // renderer it runs with.
  std::function<void(double firstFrameMs, const std::string& described)> started;
  // After every frame, the first included.
  std::function<void(const FrameTiming&)> timed;
};

// Opens the window and plays until it closes, the game quits or stopDue says so. Throws
// std::runtime_error when no window can be opened. Returns the exit status (0).
int runWindowed(eng::Engine& engine, const WindowedRun& run);

// Writes the last frame as PNG: the one runWindowed kept, or else the engine's current state drawn
// off screen (at TAMBLOR_WINDOW_SIZE, default 1080 x 1920). Returns what went wrong, or nothing.
std::string writeScreenshot(eng::Engine& engine, const std::string& path);

}  // namespace sdlfront
