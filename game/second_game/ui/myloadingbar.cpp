/*
 * Adds to the bar's fill every frame and, when it first reaches 1, calls the run controller, with
 * lola as the latch.
 */
#include "game/second_game/ui/myloadingbar.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/second_game/MyGameManager.h"

namespace game {

std::span<const eng::Operation> myloadingbar::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&myloadingbar::BarReset>("BarReset")};
  return ops;
}

void myloadingbar::start() {
  if (!bar)
    eng::Engine::get().log.line("config fault: myloadingbar on \"" + object().path() + "\" has no `bar` to fill");
  BarReset();
}

void myloadingbar::update() {
  if (!bar) return;
  // A frame of 0.1 seconds adds 0.02.
  bar->setFillAmount(bar->fillAmount() + kFillPerSecond * float(eng::Engine::get().time.deltaTime));
  // The image clamps at 1, so full reads as exactly 1.
  if (bar->fillAmount() == 1.f && !lola) {
    // Set even without mgm, and BarReset leaves it set, so a refilled bar makes no second call.
    lola = true;
    if (mgm) mgm->HideLoading();
  }
}

void myloadingbar::BarReset() {
  if (bar) bar->setFillAmount(0);
}

}  // namespace game
