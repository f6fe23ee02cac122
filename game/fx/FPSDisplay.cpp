#include "game/fx/FPSDisplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

namespace {
constexpr int kTargetFrameRate = 60;
constexpr float kSmoothing = 0.1f;
constexpr eng::Color kTextColor{0.f, 0.f, 0.5f, 1.f};
}  // namespace

void FPSDisplay::awake() { eng::Engine::get().platform.targetFrameRate = kTargetFrameRate; }

void FPSDisplay::update() {
  deltaTime += (float(eng::Engine::get().time.unscaledDeltaTime) - deltaTime) * kSmoothing;
  // The overlay is asked for afresh each frame.
  drawOverlay();
}

void FPSDisplay::drawOverlay() {
  eng::Engine& e = eng::Engine::get();
  const int w = e.screenWidth;
  const int h = e.screenHeight;
  // Two hundredths of the screen height: readable on every phone without covering play.
  const int n = h * 2 / 100;
  // Until a frame of some length has been measured there is nothing to divide by: show 0, not infinity.
  const float fps = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%ld fps)", double(deltaTime) * 1000.0, std::lround(fps));
  e.overlay.label({0.f, 0.f, float(w), float(n), text, n, kTextColor, true});
  if (FPSText) FPSText->text = std::to_string(int(fps));
}

}  // namespace game
