/*
 * Turns the text of a play script into checked steps, then feeds those steps to the engine as
 * pointer and key input, frame by frame. Text is cut into rows, and each row is parsed into one
 * step; steps at frame 0 become the run's set-up, the rest are kept in file order. The player
 * sorts indices into those steps by time and by frame, and on each feed runs the ones that came
 * due. A press made by a tap, click or key is let go on the next feed, so feed must be called once
 * before each frame. Errors in a row and steps that cannot be done throw ScriptError with the file
 * and line; an unreadable file throws UsageError.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace app {
namespace {

// A step is due when its time is reached up to rounding: sixty additions of 1/60 need not make 1.
constexpr double kTimeSlack = 1e-6;

struct NamedCommand {
  std::string_view name;
  Command command;
};
// Names are matched exactly, in lower case. The list in the unknown command message is written by
// hand, so a new entry here needs adding there too, as well as a case in both switches.
constexpr NamedCommand kCommands[] = {
    {"tap", Command::Tap},   {"down", Command::Down}, {"move", Command::Move},   {"up", Command::Up},
    {"key", Command::Key},   {"hold", Command::Hold}, {"release", Command::Release}, {"click", Command::Click},
    {"quit", Command::Quit}, {"dt", Command::Dt},     {"screen", Command::Screen}, {"seed", Command::Seed},
    {"clock", Command::Clock},
};

// Beyond these a recorded step is no window's: a frame longer than thirty years, a point a
// thousand screens away, a screen larger than any display.
constexpr double kLongestFrame = 1e9;
constexpr double kFarthestPoint = 1000;
constexpr int kLargestScreen = 16384;

// The line's own text is quoted in its error: a NUL there would end what() early, a newline would
// break the one line, so both come out escaped.
std::string message(const std::string& file, int line, const std::string& what) {
  return eng::printableLine("script " + file + ":" + std::to_string(line) + ": " + what);
}

// Counting '\r' as space lets files with CRLF line ends parse, since they are read in binary. A
// newline is left out because parseScript has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` keeps the remainder untouched so a click path may hold spaces.
std::string_view nextWord(std::string_view& rest) {
  rest = trim(rest);
  size_t end = 0;
  while (end < rest.size() && !isSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  // Trimming the remainder lets callers test rest.empty() to learn that nothing follows the word.
  // The views point into the caller's text, which has to outlive them.
  rest = trim(rest.substr(end));
  return word;
}

// Takes `rest` by value, so the caller's copy stays whole and can still be quoted in an error
// after the words were split off.
std::vector<std::string_view> words(std::string_view rest) {
  std::vector<std::string_view> out;
  while (!trim(rest).empty()) out.push_back(nextWord(rest));
  return out;
}

// The whole text must be one number: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", which is why the result is tested for being finite.
bool number(std::string_view text, double& out) {
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, out);
  return ec == std::errc() && end == last && std::isfinite(out);
}

// Parses one row. It keeps a reference to the file name, so it must not outlive the string given
// to it; parseScript uses it as a temporary within one expression.
class LineParser {
public:
  LineParser(const std::string& file, int line) : file_(file), line_(line) {}

  // Never returns, so the code after a failed check may rely on what was checked, such as `it`
  // pointing at a table entry.
  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError(message(file_, line_, what));
  }

  Step parse(std::string_view text) {
    Step step;
    step.line = line_;
    std::string_view rest = text;
    const std::string_view at = nextWord(rest);
    // "f120" is read from its second character and gives frame 120. A lone "f" falls through to
    // the number test and gets the message that explains both forms.
    if (at.size() > 1 && at[0] == 'f') {
      const char* last = at.data() + at.size();
      const auto [end, ec] = std::from_chars(at.data() + 1, last, step.frame);
      if (ec != std::errc() || end != last || step.frame < 0)
        fail("'" + std::string(at) + "' is not a frame (f and its number, like f120)");
    } else if (!number(at, step.at) || step.at < 0) {
      fail("'" + std::string(at) + "' is not a time (seconds since start, like 1.5, or a frame, like f120)");
    }
    // A step given by time leaves the frame negative, and the rest of the code tells the two kinds
    // apart by that sign alone.
    const bool byFrame = step.frame >= 0;
    const std::string_view name = nextWord(rest);
    if (name.empty()) fail("a command must follow the time " + std::string(at));
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const NamedCommand& c) { return c.name == name; });
    if (it == std::end(kCommands))
      fail("unknown command '" + std::string(name) +
           "' (tap, down, move, up, key, hold, release, click, quit; dt, screen, seed, clock)");
    step.command = it->command;
    const std::string cmd(name);
    const bool setUp = step.command == Command::Seed || step.command == Command::Clock;
    // Seed and clock go at f0 only, screen at f0 or a later frame, dt from f1 on. A time of 0 is
    // not frame 0: "0 seed 7" is refused, while "0 tap 0.5 0.5" is an ordinary step.
    if (setUp && step.frame != 0) fail(cmd + " is set-up: write it at frame 0 (f0 " + cmd + " ...)");
    if (step.frame == 0 && !setUp && step.command != Command::Screen)
      fail("frame 0 is the set-up before the first frame: only seed, clock and screen go there");
    if ((step.command == Command::Dt || step.command == Command::Screen) && !byFrame)
      fail(cmd + " goes with a frame, not a time (like f12 " + cmd + " ...)");

    switch (step.command) {
      case Command::Tap:
      case Command::Down:
      case Command::Move:
      case Command::Up: {
        auto args = words(rest);
        fingerOf(cmd, args, step);
        // An up without a point lifts the finger where it last was. "f30 up finger 1" gets here
        // too, because fingerOf has already taken the last two words. Only a step given by frame
        // may name a point of its own.
        if (step.command == Command::Up && args.empty()) break;
        if (step.command == Command::Up && !byFrame)
          fail(cmd + " takes nothing after it (found '" + std::string(rest) + "')");
        if (args.size() != 2) fail(cmd + " needs X and Y, viewport coordinates from 0 to 1 (bottom left is 0 0)");
        // Steps given by frame may lie outside 0 to 1, as a recorded pointer can leave the window;
        // those given by time may not.
        step.exact = {coordinate(cmd, "X", args[0], byFrame), coordinate(cmd, "Y", args[1], byFrame)};
        // The player maps pixels from the double in `exact`; this is the same point rounded to
        // float.
        step.point = glm::vec2(step.exact);
        step.hasPoint = true;
        break;
      }
      case Command::Quit:
        if (!rest.empty()) fail(cmd + " takes nothing after it (found '" + std::string(rest) + "')");
        break;
      case Command::Key:
      case Command::Hold:
      case Command::Release: {
        const auto args = words(rest);
        if (args.size() != 1) fail(cmd + " needs one key name: escape, r or space");
        if (!eng::keyFromName(args[0], step.key))
          fail(cmd + ": unknown key '" + std::string(args[0]) + "' (escape, r or space)");
        break;
      }
      case Command::Click:
        if (rest.empty()) fail("click needs the path or name of an object");
        // Everything after the command is the path, inner spaces included, so "click Main
        // Menu/Play" needs no quotes.
        step.path = std::string(rest);
        break;
      case Command::Dt: {
        const auto args = words(rest);
        if (args.size() != 1 || !number(args[0], step.seconds) || step.seconds <= 0 || step.seconds > kLongestFrame)
          fail("dt needs the frame's length in seconds, above 0 (like 0.0167)");
        break;
      }
      case Command::Screen: {
        const auto args = words(rest);
        if (args.size() != 2 || !whole(args[0], step.screen.x) || !whole(args[1], step.screen.y))
          fail("screen needs a width and a height in pixels, 1 to " + std::to_string(kLargestScreen));
        break;
      }
      case Command::Seed: {
        const auto args = words(rest);
        const char* last = args.empty() ? nullptr : args[0].data() + args[0].size();
        if (args.size() != 1 || args[0][0] == '-' || std::from_chars(args[0].data(), last, step.seed).ptr != last)
          fail("seed needs one whole number, as --seed takes");
        break;
      }
      case Command::Clock: {
        const auto args = words(rest);
        if (args.size() != 1 || !eng::parseIsoDateTime(std::string(args[0]), step.clock))
          fail("clock needs a date and time like 2024-03-01T09:30:00");
        break;
      }
    }
    return step;
  }

private:
  double coordinate(const std::string& cmd, const char* axis, std::string_view text, bool recorded) const {
    double v = 0;
    if (!number(text, v)) fail(cmd + ": " + axis + " '" + std::string(text) + "' is not a number");
    if (!recorded && (v < 0 || v > 1))
      fail(cmd + ": " + axis + " " + std::string(text) + " is outside 0..1 (viewport coordinates)");
    if (std::abs(v) > kFarthestPoint) fail(cmd + ": " + axis + " " + std::string(text) + " is far off the screen");
    return v;
  }

  // Refuses fractions and overflow as well as the range: "1280.0" stops at the dot, so `end` is
  // not `last`.
  static bool whole(std::string_view text, int& out) {
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, out);
    return ec == std::errc() && end == last && out >= 1 && out <= kLargestScreen;
  }

  // A trailing `finger N` makes a pointer step a touch of that finger.
  void fingerOf(const std::string& cmd, std::vector<std::string_view>& args, Step& step) const {
    // For "0.5 0.5 finger 1" the word before the last is "finger", so 1 becomes the finger and two
    // words stay for X and Y. The size test comes first because size() - 2 would wrap around on a
    // shorter list.
    if (args.size() < 2 || args[args.size() - 2] != "finger") return;
    const std::string_view n = args.back();
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), step.finger);
    // ScriptPlayer::run indexes its pointer array with this number unchecked, so the range has to
    // be enforced here.
    if (ec != std::errc() || end != n.data() + n.size() || step.finger < 0 || step.finger >= kFingers)
      fail(cmd + ": finger '" + std::string(n) + "' is not 0 to " + std::to_string(kFingers - 1));
    step.touch = true;
    args.resize(args.size() - 2);
  }

  const std::string& file_;
  int line_;
};

// An object counts as within itself. A null `o` gives false, so a hit on nothing is within no
// object.
bool isWithin(const eng::Object* o, const eng::Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

// Looks only for a quit step anywhere in the script, whatever its time; a headless run with no
// other stop is refused without one.
bool Script::hasQuit() const {
  return std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.command == Command::Quit; });
}

// Blank and comment rows still count as lines, so the numbers in errors match an editor's. A '#'
// cuts the row wherever it stands, even inside a click path.
Script parseScript(std::string_view text, const std::string& file) {
  Script script;
  script.file = file;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const size_t nl = text.find('\n');
    std::string_view row = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (const size_t hash = row.find('#'); hash != std::string_view::npos) row = row.substr(0, hash);
    row = trim(row);
    if (row.empty()) continue;
    Step step = LineParser(file, line).parse(row);
    // Steps given by time have a negative frame, so they are kept here along with frames from 1
    // on.
    if (step.frame != 0) {
      script.steps.push_back(std::move(step));
      continue;
    }
    // Frame 0 has no input: its steps set the run up, once each.
    auto once = [&](auto& field, const auto& value, const char* what) {
      // The set-up fields start out empty, so a filled one means an earlier row already set it;
      // that is an error rather than the last one winning.
      if (field) throw ScriptError(message(file, line, std::string("a second ") + what + " at frame 0"));
      field = value;
    };
    // The parser lets only seed, clock and screen through at frame 0, so the last branch can only
    // be screen. A new set-up command needs its own branch.
    if (step.command == Command::Seed) once(script.setUp.seed, step.seed, "seed");
    else if (step.command == Command::Clock) once(script.setUp.clock, step.clock, "clock");
    else once(script.setUp.screen, step.screen, "screen");
  }
  return script;
}

Script loadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("--script: cannot read " + path + " (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw UsageError("--script: cannot read " + path);
  return parseScript(text.str(), path);
}

// Both sides count from the bottom left, so nothing is flipped: (0.5, 0.25) on 1280 by 720 gives
// (640, 180). Nothing is clamped either, so a point off the screen stays off it.
glm::vec2 viewportToPixels(glm::dvec2 viewport, int screenWidth, int screenHeight) {
  return {float(viewport.x * double(screenWidth)), float(viewport.y * double(screenHeight))};
}

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)) {
  // Only indices are sorted; the steps keep their file order, which feed() relies on when it sorts
  // due indices. Stable sorting keeps steps of equal time or frame in file order too.
  for (size_t i = 0; i < script_.steps.size(); ++i) (script_.steps[i].frame < 0 ? byTime_ : byFrame_).push_back(i);
  std::stable_sort(byTime_.begin(), byTime_.end(),
                   [&](size_t a, size_t b) { return script_.steps[a].at < script_.steps[b].at; });
  std::stable_sort(byFrame_.begin(), byFrame_.end(),
                   [&](size_t a, size_t b) { return script_.steps[a].frame < script_.steps[b].frame; });
}

void ScriptPlayer::feed(double frameTime, eng::FrameInput& in) {
  // Last frame's presses are let go before anything new goes in, so taps on consecutive frames
  // arrive as down, up, down. This comes before the quit test, so a feed after quit still delivers
  // them.
  in.pointer.insert(in.pointer.end(), releases_.pointer.begin(), releases_.pointer.end());
  in.keys.insert(in.keys.end(), releases_.keys.begin(), releases_.keys.end());
  releases_ = {};
  if (quit_) return;
  eng::Engine& engine = eng::Engine::get();
  // Steps are matched against the frame about to run, one past the engine's count. The comparison
  // below is <=, so a step whose number has already gone by is still played.
  const int64_t frame = int64_t(engine.frame()) + 1;
  // The steps that came due are the next ones by frame and by time; among them the file's order
  // holds, even when an earlier line has a later time: a script reads top to bottom.
  due_.clear();
  while (nextFrameDue_ < byFrame_.size() && script_.steps[byFrame_[nextFrameDue_]].frame <= frame)
    due_.push_back(byFrame_[nextFrameDue_++]);
  // The frame's length and screen come first: the time steps due and the points mapped depend on them.
  for (const size_t i : due_) {
    const Step& step = script_.steps[i];
    if (step.command == Command::Dt) {
      // At 2.0 s a dt of 0.5 moves the frame's end to 2.5 s, so a step at 2.4 is due in this
      // frame. Without the new frameTime it would wait for a later one.
      in.dt = step.seconds;
      frameTime = engine.time.unscaledTime + step.seconds;
    } else if (step.command == Command::Screen) {
      engine.screenWidth = step.screen.x;
      engine.screenHeight = step.screen.y;
    }
  }
  while (nextDue_ < byTime_.size() && script_.steps[byTime_[nextDue_]].at <= frameTime + kTimeSlack)
    due_.push_back(byTime_[nextDue_++]);
  std::sort(due_.begin(), due_.end());
  for (const size_t i : due_) {
    // Steps after a quit in the same frame are dropped; input from those before it stays in the
    // frame, which runHeadless still runs before it stops.
    if (quit_) break;
    run(script_.steps[i], in);
  }
}

void ScriptPlayer::run(const Step& step, eng::FrameInput& in) {
  using Pointer = eng::PointerEvent;
  const eng::Engine& engine = eng::Engine::get();
  // The last position of this finger, kept between steps so that a later up without a point knows
  // where to lift.
  glm::vec2& pointer = pointers_[size_t(step.finger)];
  auto event = [&](Pointer::Type type, glm::vec2 at) { return Pointer{type, at, step.finger, !step.touch}; };
  // Mapped when the step runs, not when it is parsed, because a screen step may have changed the
  // size since, even in this same frame.
  auto pixels = [&] { return viewportToPixels(step.exact, engine.screenWidth, engine.screenHeight); };
  // The down goes into this frame and the up waits in releases_ for the next feed, at the same
  // pixel, so the engine sees the press held for a frame.
  auto press = [&](glm::vec2 at) {
    pointer = at;
    in.pointer.push_back(event(Pointer::Type::Down, at));
    releases_.pointer.push_back(event(Pointer::Type::Up, at));
  };
  switch (step.command) {
    case Command::Tap: press(pixels()); break;
    case Command::Click: press(clickPoint(step)); break;
    case Command::Down:
      pointer = pixels();
      in.pointer.push_back(event(Pointer::Type::Down, pointer));
      break;
    case Command::Move:
      pointer = pixels();
      in.pointer.push_back(event(Pointer::Type::Move, pointer));
      break;
    case Command::Up:
      if (step.hasPoint) pointer = pixels();
      in.pointer.push_back(event(Pointer::Type::Up, pointer));
      break;
    case Command::Key:
      in.keys.push_back({step.key, true});
      releases_.keys.push_back({step.key, false});
      break;
    case Command::Hold: in.keys.push_back({step.key, true}); break;
    case Command::Release: in.keys.push_back({step.key, false}); break;
    case Command::Quit: quit_ = true; break;
    case Command::Dt:
    case Command::Screen:
    case Command::Seed:
    case Command::Clock: break;  // set-up, done before the frame's input
  }
}

// Finds the object by name or path and returns its centre in pixels, but only if a press there
// would reach it. Each obstacle throws its own message, so a script stops at the step that failed
// instead of pressing something else.
glm::vec2 ScriptPlayer::clickPoint(const Step& step) const {
  const eng::Engine& engine = eng::Engine::get();
  const std::string& name = step.path;
  const std::string cannot = "cannot click " + name + ": ";
  // Nothing of a scene takes a press before it has woken, whatever of it is built so far.
  if (engine.scenes.loading()) fail(step, cannot + "the scene is still loading");
  // A slash makes the text a full path; otherwise it is compared with the bare name. Objects are
  // counted because two with the same name would leave the choice to search order.
  const bool isPath = name.find('/') != std::string::npos;
  int matches = 0;
  engine.world.forEach([&](eng::Object& o) {
    if (isPath ? o.path() == name : o.name() == name) ++matches;
  });
  eng::Object* target = engine.world.findAny(name);
  if (!target || matches == 0) fail(step, cannot + "not found");
  if (matches > 1)
    fail(step, cannot + "ambiguous, " + std::to_string(matches) + " objects are " + (isPath ? "at" : "named") +
                   " that; give its full path");
  if (!target->activeInHierarchy()) fail(step, cannot + "inactive");
  const std::optional<glm::vec2> centre = engine.ui.screenCentre(*target);
  if (!centre) fail(step, cannot + "not a widget");
  const auto hit = engine.ui.hitTest(*centre);
  // A press on a child, such as a label inside a button, counts as reaching the target. So does a
  // hit whose button sits on the target itself, whichever object was struck.
  const bool reaches = isWithin(hit.target, target) || (hit.button && &hit.button->object() == target);
  if (!reaches) fail(step, cannot + (hit.target ? "covered by " + hit.target->path() : "nothing takes a press there"));
  return *centre;
}

void ScriptPlayer::fail(const Step& step, const std::string& what) const {
  throw ScriptError(message(script_.file, step.line, what));
}

}  // namespace app
