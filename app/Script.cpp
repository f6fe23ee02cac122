#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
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
constexpr NamedCommand kCommands[] = {
    {"tap", Command::Tap},   {"down", Command::Down}, {"move", Command::Move},   {"up", Command::Up},
    {"key", Command::Key},   {"hold", Command::Hold}, {"release", Command::Release}, {"click", Command::Click},
    {"quit", Command::Quit},
};

// The line's own text is quoted in its error: a NUL there would end what() early, a newline would
// break the one line, so both come out escaped.
std::string message(const std::string& file, int line, const std::string& what) {
  return eng::printableLine("script " + file + ":" + std::to_string(line) + ": " + what);
}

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
  rest = trim(rest.substr(end));
  return word;
}

std::vector<std::string_view> words(std::string_view rest) {
  std::vector<std::string_view> out;
  while (!trim(rest).empty()) out.push_back(nextWord(rest));
  return out;
}

bool number(std::string_view text, double& out) {
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, out);
  return ec == std::errc() && end == last && std::isfinite(out);
}

class LineParser {
public:
  LineParser(const std::string& file, int line) : file_(file), line_(line) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError(message(file_, line_, what));
  }

  Step parse(std::string_view text) {
    Step step;
    step.line = line_;
    std::string_view rest = text;
    const std::string_view at = nextWord(rest);
    if (!number(at, step.at) || step.at < 0)
      fail("'" + std::string(at) + "' is not a time (seconds since start, like 1.5)");
    const std::string_view name = nextWord(rest);
    if (name.empty()) fail("a command must follow the time " + std::string(at));
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const NamedCommand& c) { return c.name == name; });
    if (it == std::end(kCommands))
      fail("unknown command '" + std::string(name) + "' (tap, down, move, up, key, hold, release, click, quit)");
    step.command = it->command;
    const std::string cmd(name);

    switch (step.command) {
      case Command::Tap:
      case Command::Down:
      case Command::Move: {
        const auto args = words(rest);
        if (args.size() != 2) fail(cmd + " needs X and Y, viewport coordinates from 0 to 1 (bottom left is 0 0)");
        step.point = {coordinate(cmd, "X", args[0]), coordinate(cmd, "Y", args[1])};
        break;
      }
      case Command::Up:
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
        step.path = std::string(rest);
        break;
    }
    return step;
  }

private:
  float coordinate(const std::string& cmd, const char* axis, std::string_view text) const {
    double v = 0;
    if (!number(text, v)) fail(cmd + ": " + axis + " '" + std::string(text) + "' is not a number");
    if (v < 0 || v > 1) fail(cmd + ": " + axis + " " + std::string(text) + " is outside 0..1 (viewport coordinates)");
    return float(v);
  }

  const std::string& file_;
  int line_;
};

bool isWithin(const eng::Object* o, const eng::Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

bool Script::hasQuit() const {
  return std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.command == Command::Quit; });
}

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
    script.steps.push_back(LineParser(file, line).parse(row));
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

glm::vec2 viewportToPixels(glm::vec2 viewport, int screenWidth, int screenHeight) {
  return {viewport.x * float(screenWidth), viewport.y * float(screenHeight)};
}

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)), byTime_(script_.steps.size()) {
  std::iota(byTime_.begin(), byTime_.end(), size_t{0});
  std::stable_sort(byTime_.begin(), byTime_.end(),
                   [&](size_t a, size_t b) { return script_.steps[a].at < script_.steps[b].at; });
}

void ScriptPlayer::feed(double frameTime, eng::FrameInput& in) {
  in.pointer.insert(in.pointer.end(), releases_.pointer.begin(), releases_.pointer.end());
  in.keys.insert(in.keys.end(), releases_.keys.begin(), releases_.keys.end());
  releases_ = {};
  if (quit_) return;
  // The steps that came due are the next ones by time; among them the file's order holds, even
  // when an earlier line has a later time: a script reads top to bottom.
  due_.clear();
  while (nextDue_ < byTime_.size() && script_.steps[byTime_[nextDue_]].at <= frameTime + kTimeSlack)
    due_.push_back(byTime_[nextDue_++]);
  std::sort(due_.begin(), due_.end());
  for (const size_t i : due_) {
    if (quit_) break;
    run(script_.steps[i], in);
  }
}

void ScriptPlayer::run(const Step& step, eng::FrameInput& in) {
  using Pointer = eng::PointerEvent;
  const eng::Engine& engine = eng::Engine::get();
  auto pixels = [&] { return viewportToPixels(step.point, engine.screenWidth, engine.screenHeight); };
  auto press = [&](glm::vec2 at) {
    pointer_ = at;
    in.pointer.push_back({Pointer::Type::Down, at});
    releases_.pointer.push_back({Pointer::Type::Up, at});
  };
  switch (step.command) {
    case Command::Tap: press(pixels()); break;
    case Command::Click: press(clickPoint(step)); break;
    case Command::Down:
      pointer_ = pixels();
      in.pointer.push_back({Pointer::Type::Down, pointer_});
      break;
    case Command::Move:
      pointer_ = pixels();
      in.pointer.push_back({Pointer::Type::Move, pointer_});
      break;
    case Command::Up: in.pointer.push_back({Pointer::Type::Up, pointer_}); break;
    case Command::Key:
      in.keys.push_back({step.key, true});
      releases_.keys.push_back({step.key, false});
      break;
    case Command::Hold: in.keys.push_back({step.key, true}); break;
    case Command::Release: in.keys.push_back({step.key, false}); break;
    case Command::Quit: quit_ = true; break;
  }
}

glm::vec2 ScriptPlayer::clickPoint(const Step& step) const {
  const eng::Engine& engine = eng::Engine::get();
  const std::string& name = step.path;
  const std::string cannot = "cannot click " + name + ": ";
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
  const bool reaches = isWithin(hit.target, target) || (hit.button && &hit.button->object() == target);
  if (!reaches) fail(step, cannot + (hit.target ? "covered by " + hit.target->path() : "nothing takes a press there"));
  return *centre;
}

void ScriptPlayer::fail(const Step& step, const std::string& what) const {
  throw ScriptError(message(script_.file, step.line, what));
}

}  // namespace app
