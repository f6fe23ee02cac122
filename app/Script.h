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
// time, steps of one frame in file order.
//
// A step may name its frame instead of a time: `f120 down 0.5 0.25` runs on frame 120 exactly. That
// is the form --record writes, with what it takes to play a window's game again headless:
//
//   f0   seed 42             set-up, before the first frame: the seed, the wall clock's start and
//   f0   clock 2024-03-01T09:30:00    the screen size the scene was built at (the command line's
//   f0   screen 1080 1920             --seed and --wall-clock win over them)
//   f1   screen 540 960      the game area's size in pixels from this frame on
//   f1   dt 0.0166917        this frame's unscaled length (otherwise 1/60 s)
//   f9   down 0.52 0.31 finger 1     a touch of finger 1 (without `finger`: the mouse)
//   f12  up 0.61 0.33        a release where the pointer was when it let go
//
// Frame steps keep a window's points to the last bit, in the letterbox too (outside 0..1), where a
// point typed by hand outside the viewport is a mistake. A click is checked when it runs: the object must be
// active and be what a press at its centre would hit, because that is what a person could click;
// the tap then goes through the ordinary hit-testing, so the widget reacts as it would to a finger.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace app {

// A script that cannot be read as one, or a step that could not be done; what() is the whole
// "script FILE:LINE: ..." line. The runner turns it into status 3.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Command { Tap, Down, Move, Up, Key, Hold, Release, Click, Quit, Dt, Screen, Seed, Clock };

struct Step {
  double at = 0;       // unscaled seconds since start
  int64_t frame = -1;  // the frame it runs on, from 1; -1: it runs by its time
  int line = 0;        // in the file, from 1
  Command command = Command::Quit;
  glm::vec2 point{0.f};      // viewport point of tap, down and move (and of up, in a frame step)
  glm::dvec2 exact{0.0};     // the same point as written, which a recorded window's pixel needs
  bool hasPoint = false;     // an up that says where it let go
  int finger = 0;            // which touch; the mouse is finger 0 and not a touch
  bool touch = false;
  eng::Key key = eng::Key::Escape;
  std::string path;          // what click names
  double seconds = 0;        // dt
  glm::ivec2 screen{0};      // screen
  uint64_t seed = 0;         // seed
  eng::LocalDateTime clock;  // clock
};

// What frame 0 of a script sets up before the first frame.
struct ScriptSetUp {
  std::optional<uint64_t> seed;
  std::optional<eng::LocalDateTime> clock;
  std::optional<glm::ivec2> screen;
};

struct Script {
  std::string file;  // as named on the command line; error messages name it
  std::vector<Step> steps;
  ScriptSetUp setUp;
  bool hasQuit() const;
};

Script parseScript(std::string_view text, const std::string& file);
// Reads and parses; a file that cannot be read is a bad command line (UsageError).
Script loadScript(const std::string& path);

// Viewport points run 0..1 from the bottom left corner; screen pixels also start at the bottom left.
// The product is taken in double precision, so a point written with enough digits lands on any
// pixel position a window can report, to the bit.
glm::vec2 viewportToPixels(glm::dvec2 viewport, int screenWidth, int screenHeight);

// Fingers a script can name: 0 to 9.
inline constexpr int kFingers = 10;

class ScriptPlayer {
public:
  explicit ScriptPlayer(Script script);

  // Before the frame that will end at `frameTime` (unscaled seconds): adds the releases left from
  // the last frame's taps and keys, then the input of every step due by then: those of this frame
  // number, and those whose time has come. A dt step of the frame changes in.dt (and so the end of
  // the frame) first, a screen step the engine's screen size. Steps after a quit never run.
  // Throws ScriptError for a step that cannot be done.
  void feed(double frameTime, eng::FrameInput& in);

  bool quitRequested() const { return quit_; }
  // Every step has come due (those after a quit in its frame never run).
  bool finished() const { return nextDue_ == byTime_.size() && nextFrameDue_ == byFrame_.size(); }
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
  std::vector<size_t> byFrame_;  // frame steps by frame, file order within one
  size_t nextFrameDue_ = 0;
  std::vector<size_t> due_;   // this frame's steps, kept to spare an allocation a frame
  eng::FrameInput releases_;  // what this frame's taps and keys let go of on the next frame
  std::array<glm::vec2, kFingers> pointers_{};  // where each finger was last
  bool quit_ = false;
};

}  // namespace app
