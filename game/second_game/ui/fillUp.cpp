/*
 * Fills the image on its own object once at start, then lowers the fill each frame while it is
 * above zero.
 */
#include "game/second_game/ui/fillUp.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace game {

void fillUp::start() {
  if (auto* image = object().get<eng::Image>())
    image->setFillAmount(1);
  else
    eng::Engine::get().log.line("config fault: fillUp on \"" + object().path() +
                                "\" has no image to drain; add an Image to the object");
}

void fillUp::update() {
  auto* image = object().get<eng::Image>();
  // A frame of 0.05 seconds takes 0.02 off; an empty image is left alone.
  if (image && image->fillAmount() > 0)
    image->setFillAmount(image->fillAmount() - kDrainPerSecond * float(eng::Engine::get().time.deltaTime));
}

}  // namespace game
