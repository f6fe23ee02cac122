#include "app/Record.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/core/Engine.h"

namespace app {
namespace {

// Shortest text that reads back as the same double: std::to_chars's round trip guarantee.
std::string shortest(double v) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

const char* keyName(eng::Key k) {
  switch (k) {
    case eng::Key::Escape:
      return "escape";
    case eng::Key::R:
      return "r";
    case eng::Key::Space:
      return "space";
    case eng::Key::Count:
      break;
  }
  return "escape";
}

std::string clockText(const eng::LocalDateTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

Recorder::Recorder(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw UsageError("--record: cannot write " + path + " (" + std::strerror(errno) + ")");
}

std::string Recorder::coordinate(float pixels, int side) { return shortest(double(pixels) / double(side)); }

void Recorder::begin(uint64_t seed, const eng::LocalDateTime& clock, glm::ivec2 screen) {
  screen_ = screen;
  out_ << "# recorded by tamblor --record: play it again with --script (frame N is written fN)\n"
       << "f0 seed " << seed << "\nf0 clock " << clockText(clock) << "\nf0 screen " << screen.x << ' ' << screen.y
       << '\n';
  out_.flush();
}

void Recorder::frame(const eng::Engine& engine, const eng::FrameInput& in) {
  writePending();
  pendingFrame_ = engine.frame() + 1;
  // Built piece by piece, as the lines are: chains of string additions make GCC 12 warn falsely
  // (-Wrestrict) once it inlines them.
  std::string at = "f";
  at += std::to_string(pendingFrame_);
  at += ' ';
  auto line = [&](std::initializer_list<std::string_view> parts) {
    pending_ += at;
    for (std::string_view p : parts) pending_ += p;
    pending_ += '\n';
  };
  // Compared to the bit: a headless frame is exactly the runner's 1/60 and needs no line.
  if (in.dt != kFrameSeconds) line({"dt ", shortest(in.dt)});
  const glm::ivec2 screen{engine.screenWidth, engine.screenHeight};
  if (screen != screen_) {
    screen_ = screen;
    line({"screen ", std::to_string(screen.x), " ", std::to_string(screen.y)});
  }
  for (const eng::PointerEvent& e : in.pointer) {
    static const char* kinds[] = {"down", "move", "up"};
    const bool touch = !e.isMouse || e.fingerId != 0;
    line({kinds[int(e.type)], " ", coordinate(e.position.x, screen.x), " ", coordinate(e.position.y, screen.y),
          touch ? " finger " : "", touch ? std::to_string(e.fingerId) : ""});
  }
  for (const eng::KeyEvent& k : in.keys) line({k.down ? "hold " : "release ", keyName(k.key)});
}

void Recorder::writePending() {
  out_ << pending_;
  pending_.clear();
  // Once a second of play: a run that dies keeps nearly all it played, at no cost a frame.
  if (pendingFrame_ % 60 == 0) out_.flush();
}

void Recorder::finish(uint64_t lastFrame) {
  if (finished_) return;
  finished_ = true;
  if (pendingFrame_ <= lastFrame) writePending();
  out_ << 'f' << lastFrame << " quit\n";
  out_.flush();
  if (!out_) throw std::runtime_error("--record: could not write all of " + path_);
}

}  // namespace app
