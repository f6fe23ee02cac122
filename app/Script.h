#pragma once
// Input scripts: a person's taps, drags and keys written down with the moment they happen, so a
// whole game can be played the same way every time.
//
//   # comment
//   0.5  tap 0.5 0.25        press at a viewport point (0..1 from bottom left), release next frame
//   1.0  down 0.2 0.5        press ...
//   1.1  move 0.8 0.5        ... drag ...
//   1.2  up                  ... release where the pointer is
//   2    key escape          down this frame, up the next (also hold NAME, release NAME)
//   3    click Canvas/Next   tap the centre of a widget found by path or unique name
//   9    quit                end the run once this frame is done
//
// Times are seconds of unscaled time since start; a step runs on the first frame at or after its
// time, steps of one frame in file order. A click is checked when it runs: the object must be
// active and be what a press at its centre would hit, because that is what a person could click;
// the tap then goes through the ordinary hit-testing, so the widget reacts as it would to a finger.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace app {

// A script that cannot be read as one, or a step that could not be done; what() is the whole
// "script FILE:LINE: ..." line. The runner turns it into status 3.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Command { Tap, Down, Move, Up, Key, Hold, Release, Click, Quit };

struct Step {
  double at = 0;  // unscaled seconds since start
  int line = 0;   // in the file, from 1
  Command command = Command::Quit;
  glm::vec2 point{0.f};  // viewport point of tap, down and move
  eng::Key key = eng::Key::Escape;
  std::string path;  // what click names
};

struct Script {
  std::string file;  // as named on the command line; error messages name it
  std::vector<Step> steps;
  bool hasQuit() const;
};

Script parseScript(std::string_view text, const std::string& file);
// Reads and parses; a file that cannot be read is a bad command line (UsageError).
Script loadScript(const std::string& path);

// Viewport points run 0..1 from the bottom left corner; screen pixels also start at the bottom left.
glm::vec2 viewportToPixels(glm::vec2 viewport, int screenWidth, int screenHeight);

class ScriptPlayer {
public:
  explicit ScriptPlayer(Script script);

  // Before the frame that will end at `frameTime` (unscaled seconds): adds the releases left from
  // the last frame's taps and keys, then the input of every step due by then. Steps after a quit
  // never run. Throws ScriptError for a step that cannot be done.
  void feed(double frameTime, eng::FrameInput& in);

  bool quitRequested() const { return quit_; }
  // Every step has come due (those after a quit in its frame never run).
  bool finished() const { return nextDue_ == byTime_.size(); }
  const Script& script() const { return script_; }

private:
  void run(const Step& step, eng::FrameInput& in);
  glm::vec2 clickPoint(const Step& step) const;
  [[noreturn]] void fail(const Step& step, const std::string& what) const;

  Script script_;
  // Step indices by time, file order among equal times: the steps due by a frame are always the
  // next ones here, so a frame costs what its own steps cost however long the script is.
  std::vector<size_t> byTime_;
  size_t nextDue_ = 0;        // in byTime_; those before it have come due
  std::vector<size_t> due_;   // this frame's steps, kept to spare an allocation a frame
  eng::FrameInput releases_;  // what this frame's taps and keys let go of on the next frame
  glm::vec2 pointer_{0.f};
  bool quit_ = false;
};

}  // namespace app
