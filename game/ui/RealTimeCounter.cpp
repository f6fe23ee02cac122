/*
 * Shows the time since the saved date and a countdown, and draws its own small overlay. awake()
 * seeds timer from TimeMaster, then update() runs it down by frame time, refreshes the label and
 * calls drawOverlay(), which draws the captions and tests the same rectangles for releases.
 * TimeMaster is looked up again at each use, so the overlay is still drawn when there is none.
 */
#include "game/ui/RealTimeCounter.h"

#include <charconv>
#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/core/Format.h"
#include "game/ui/TimeMaster.h"

namespace game {

namespace {

struct PixelRect {
  float x, y, w, h;  // screen pixels from the top left, as the overlay measures
};

constexpr PixelRect kSaveButton{10, 10, 100, 50};
constexpr PixelRect kCheckButton{10, 150, 100, 50};
// NOTE: one row below the check button rather than on top of it, where its text would cover
// the button's caption.
constexpr PixelRect kTimerLabel{10, 210, 100, 50};
constexpr int kFontSize = 20;
constexpr eng::Color kButtonText{0.f, 0.f, 0.5f, 1.f};
constexpr eng::Color kLabelText{0.f, 0.f, 0.f, 1.f};

double seconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

std::string decimal(double v) {
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, with
  // a point whatever the locale.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

// A release inside the rectangle this frame: how an immediate-mode button is pressed.
bool released(const PixelRect& r) {
  const eng::Engine& e = eng::Engine::get();
  for (const eng::PointerEvent& p : e.input.events()) {
    if (p.type != eng::PointerEvent::Type::Up) continue;
    // Pointer y is flipped to count from the top like the rectangles: on a screen 1080 high, a
    // release at y 1045 becomes 35, inside the save button's 10 to 60. The far edges are excluded.
    const float x = p.position.x, y = float(e.screenHeight) - p.position.y;
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

}  // namespace

void RealTimeCounter::awake() {
  TimeMaster* clock = TimeMaster::instance.get();
  if (!clock) {
    eng::Engine::get().log.line("RealTimeCounter on \"" + object().path() +
                                "\": no TimeMaster in the scene; add one to an object that is active from the start");
    return;
  }
  // 120 seconds after the saved date this starts at 180; past five minutes it starts below zero
  // and goes on falling.
  timer = float(300.0 - seconds(clock->CheckDate()));
}

void RealTimeCounter::update() {
  timer -= float(eng::Engine::get().time.deltaTime);
  if (TimeMaster* clock = TimeMaster::instance.get())
    if (runningTime) runningTime->text = formatTimeSpan(clock->CheckDate());
  drawOverlay();
}

void RealTimeCounter::ResetClock() {
  if (TimeMaster* clock = TimeMaster::instance.get()) clock->SaveDate();
}

void RealTimeCounter::drawOverlay() {
  eng::Engine& e = eng::Engine::get();
  auto caption = [&](const PixelRect& r, std::string text, eng::Color color) {
    e.overlay.label({r.x, r.y, r.w, r.h, std::move(text), kFontSize, color, false});
  };
  caption(kSaveButton, "Save Time", kButtonText);
  caption(kCheckButton, "Check Time", kButtonText);
  caption(kTimerLabel, shortestDecimal(timer), kLabelText);

  if (released(kSaveButton)) ResetClock();
  if (released(kCheckButton))
    if (TimeMaster* clock = TimeMaster::instance.get())
      e.log.line(decimal(60.0 - seconds(clock->CheckDate())) + " in real seconds have passed.");
}

}  // namespace game
