#include "game/fx/Scroll_mine.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Scroll_mine::awake() {
  rend_ = object().get<eng::MeshRenderer>();
  if (!rend_)
    eng::Engine::get().log.line(object().path() +
                                ": Scroll_mine has nothing to scroll; add a MeshRenderer to the object");
}

void Scroll_mine::update() {
  if (!rend_) return;
  // The texture repeats, so only the fraction shows. Wrapping in double keeps the offset exact after
  // hours on the menu, where a float of the raw product would step visibly.
  const double offset = std::fmod(eng::Engine::get().time.time * double(speed), 1.0);
  rend_->material.textureOffset = {0.f, float(offset)};
}

}  // namespace game
