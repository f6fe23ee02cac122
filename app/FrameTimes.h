#pragma once
// --frame-times FILE: what each frame cost, one line a frame, so a stalled frame shows in any run
// without patching the game.
//
// The file is plain text that awk and a spreadsheet read alike. Comment lines start with '#': the
// mode, start-up to the end of the first frame, and the names of the columns, which follow the
// first frame. Then one line a frame, times in milliseconds:
//
//   headless:  frame tick_ms
//   windowed:  frame tick_ms draw_ms present_ms work_ms interval_ms
//
// tick is the engine's frame without the drawing, draw the painter's, present the hand-over to
// the display; work is all of the frame the game spent (events, script and sound too) and
// interval the time since the frame before, waiting for the display included. Lines go out through
// a large buffer, so the file costs a frame nothing it could notice; a write that fails is
// reported at the end of the run, not in the middle of a frame.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace app {

// What a windowed frame measured; a headless frame has only its tick.
struct FrameCost {
  double tickMs = 0;
  double drawMs = 0;
  double presentMs = 0;
  double workMs = 0;
  double intervalMs = 0;
};

class FrameTimes {
public:
  enum class Mode { Headless, Windowed };

  // Creates (or empties) the file; throws std::runtime_error when it cannot.
  FrameTimes(const std::string& path, Mode mode);
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  // Before the first frame's line: start-up to the end of the first frame, and what ran it.
  void started(double firstFrameMs, const std::string& description = {});
  void frame(const FrameCost& cost);
  // Everything on disk; throws std::runtime_error naming the file when it is not.
  void close();

private:
  std::string path_;
  Mode mode_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  long frames_ = 0;
  bool headerDone_ = false;
};

// Milliseconds since the program's static data was set up, the nearest a program gets to the
// start of its process: start-up is measured from here.
double millisecondsSinceStart();

}  // namespace app
