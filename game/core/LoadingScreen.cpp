/*
 * Uses up the controller's class-level reload flags to show or hide the main menu, then switches
 * the overlay off.
 */
#include "game/core/LoadingScreen.h"

#include "engine/scene/Object.h"
#include "game/core/GameManager.h"

namespace game {

std::span<const eng::Operation> LoadingScreen::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&LoadingScreen::DL>("DL"),
      eng::op<&LoadingScreen::LoadingStarted>("LoadingStarted"),
      eng::op<&LoadingScreen::LoadingEnded>("LoadingEnded"),
  };
  return ops;
}

void LoadingScreen::DL() {
  if (GameManager::next) {
    if (mM) mM->setActive(false);
    // The flag is static, so left set it would also hide the menu at the next load.
    GameManager::next = false;
  } else if (GameManager::restart) {
    if (mM) mM->setActive(false);
    GameManager::restart = false;
  } else if (mM) {
    mM->setActive(true);
  }
  // The overlay's root is two levels above this component's object.
  eng::Object* o = &object();
  // With fewer than two ancestors, the climb stops at the topmost object.
  for (int i = 0; i < 2 && o->parent(); ++i) o = o->parent();
  o->setActive(false);
}

}  // namespace game
