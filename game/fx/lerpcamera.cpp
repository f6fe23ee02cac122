#include "game/fx/lerpcamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"

namespace game {

namespace {
constexpr float kSaturation = 0.4f;
constexpr float kValue = 0.8f;

// Hue, saturation and value from 0 to 1, to an opaque colour. (glm's own conversion needs the
// colour swizzles that the engine's build switches off.)
eng::Color fromHsv(float h, float s, float v) {
  const float sector = h * 6.f;
  const int i = int(std::floor(sector)) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
  switch (i) {
    case 0: return {v, t, p, 1.f};
    case 1: return {q, v, p, 1.f};
    case 2: return {p, v, t, 1.f};
    case 3: return {p, q, v, 1.f};
    case 4: return {t, p, v, 1.f};
    default: return {v, p, q, 1.f};
  }
}
}  // namespace

void lerpcamera::awake() {
  cam = object().get<eng::Camera>();
  if (!cam) eng::Engine::get().log.line(object().path() + ": lerpcamera needs a Camera on its own object");
}

void lerpcamera::update() {
  if (!cam) return;
  const double cycles = eng::Engine::get().time.time / double(cycleSeconds);
  const float hue = float(cycles - std::floor(cycles));
  cam->backgroundColor = fromHsv(hue, kSaturation, kValue);
}

}  // namespace game
