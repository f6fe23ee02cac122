#include "game/fx/fading_matrial.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {
// Rises from 0 to length over length seconds, falls back over the next length, and repeats.
double pingPong(double t, double length) { return length - std::abs(std::fmod(t, 2 * length) - length); }
}  // namespace

void fading_matrial::awake() {
  rend = object().get<eng::SpriteRenderer>();
  if (!rend) {
    eng::Engine::get().log.line(object().path() + ": fading_matrial needs a SpriteRenderer on its own object");
    return;
  }
  rend->material = material1;
  rend->useMaterial = true;
}

void fading_matrial::update() {
  if (!rend) return;
  lerp = float(pingPong(eng::Engine::get().time.time, double(duration)) / double(duration));
  rend->material = eng::Material::lerp(material1, material2, lerp);
}

}  // namespace game
