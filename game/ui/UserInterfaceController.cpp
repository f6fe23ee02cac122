#include "game/ui/UserInterfaceController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"

namespace game {

std::span<const eng::Operation> UserInterfaceController::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&UserInterfaceController::ClosePanel>("ClosePanel"),
      eng::op<&UserInterfaceController::PanelClose>("PanelClose"),
  };
  return ops;
}

void UserInterfaceController::start() {
  if (GameManager::hideMainMenu && mainMenuObj) mainMenuObj->setActive(false);
}

void UserInterfaceController::ClosePanel() {
  AdsManager::Instance().HideBanner();
  startRoutine("PanelClose");
}

eng::Routine UserInterfaceController::PanelClose() {
  AdsManager::Instance().HideBanner();
  if (mainMenuObj)
    if (auto* a = mainMenuObj->get<eng::Animator>()) a->setBool("ShowMenu", true);
  // Every closable panel animates out together, whichever was open.
  for (const eng::ObjectRef& p : {settingsPanel, knifeStorePanel, wheel, comingSoonPanel, privacyPolicy}) {
    if (!p) continue;
    if (auto* a = p->getInChildren<eng::Animator>(true)) {
      a->setBool("PanelClose", true);
      break;
    }
  }
  co_await eng::seconds(0.5);
  for (const eng::ObjectRef& p : {privacyPolicy, knifeStorePanel, settingsPanel, wheel, comingSoonPanel})
    if (p) p->setActive(false);
}

}  // namespace game
