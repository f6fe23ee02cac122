#pragma once
// --record: the game's input written down frame by frame as a script, so that a game played in a
// window (or from a script, or by the bot) plays again headless, to the last bit.
//
// What makes a run is its set-up and, for every frame, its length and its input: the recording
// opens with the seed, the wall clock's start and the screen size the scene was built at (frame
// 0), then gives each frame's steps by number (`f12 ...`): its length when it is not 1/60 s, the
// game area's size when it changed, and every pointer and key event in the order the frame got
// them. The run ends with a quit at its last frame, so the replay stops where the game did.
//
// Points are written as viewport fractions with every digit a double needs: the replay multiplies
// them back by the same screen size and lands on the same float pixel. Each frame is written
// once it is known to have run, and the file is flushed as it goes, so a run that dies keeps what
// it played.
#include <cstdint>
#include <fstream>
#include <glm/glm.hpp>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace eng {
class Engine;
}

namespace app {

class Recorder {
public:
  // Opens (and empties) the file; throws UsageError when it cannot be written.
  explicit Recorder(const std::string& path);

  // Frame 0: what the run was set up with, before its first frame.
  void begin(uint64_t seed, const eng::LocalDateTime& clock, glm::ivec2 screen);
  // The complete input of the frame about to run (it runs as engine.frame() + 1).
  void frame(const eng::Engine& engine, const eng::FrameInput& in);
  // The run is over after `lastFrame`: a frame given that never ran is dropped, and the quit
  // closes the recording. Throws std::runtime_error when the file could not be written.
  void finish(uint64_t lastFrame);

  // One pointer coordinate as a script step writes it: the shortest decimal that maps back onto
  // `pixels` for a screen side of `side` pixels.
  static std::string coordinate(float pixels, int side);

private:
  void writePending();

  std::string path_;
  std::ofstream out_;
  std::string pending_;  // the lines of the frame given last, until it is known to have run
  uint64_t pendingFrame_ = 0;
  glm::ivec2 screen_{0};  // the size last written
  bool finished_ = false;
};

}  // namespace app
