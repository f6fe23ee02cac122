#include "game/ui/UserInterfaceController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"

namespace game {

std::span<const eng::Operation> UserInterfaceController::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&UserInterfaceController::Revive>("Revive"),
      eng::op<&UserInterfaceController::KnifeStoreOpen>("KnifeStoreOpen"),
      eng::op<&UserInterfaceController::ClosePanel>("ClosePanel"),
      eng::op<&UserInterfaceController::TapToPlay>("TapToPlay"),
      eng::op<&UserInterfaceController::TapSound>("TapSound"),
      eng::op<&UserInterfaceController::Sabrundisabler>("Sabrundisabler"),
      eng::op<&UserInterfaceController::PanelClose>("PanelClose"),
  };
  return ops;
}

void UserInterfaceController::start() {
  if (auto* source = object().get<eng::AudioSource>()) audio = eng::Ref<eng::AudioSource>(source);
  if (GameManager::hideMainMenu && mainMenuObj) mainMenuObj->setActive(false);
  bgMusic = eng::Engine::get().world.findWithTag("bgMusic");
  // Music switched off stays off across a restart of the application.
  if (bgMusic && eng::Engine::get().settings.getInt("music") == 0 && eng::Engine::get().settings.hasKey("music"))
    bgMusic->setActive(false);
  if (mainMenuObj)
    if (auto* anim = mainMenuObj->get<eng::Animator>()) {
      mainMenuAnim = eng::Ref<eng::Animator>(anim);
      anim->setBool("ShowMenu", true);
    }
}

void UserInterfaceController::Revive() {
  if (gameOverPanel) gameOverPanel->setActive(false);
  eng::Engine::get().time.setTimeScale(1);
}

void UserInterfaceController::KnifeStoreOpen() {
  if (mainMenuAnim) mainMenuAnim->setBool("ShowMenu", false);
  if (knifeStorePanel) knifeStorePanel->setActive(true);
}

void UserInterfaceController::TapToPlay() {
  if (mainMenuAnim) mainMenuAnim->setBool("ShowMenu", false);
  if (sabrun) sabrun->setActive(true);
  if (HUD) HUD->setActive(true);
  invoke("Sabrundisabler", 1);
}

void UserInterfaceController::TapSound() {
  if (audio && clickSound) audio->playOneShot(clickSound);
}

void UserInterfaceController::Sabrundisabler() {
  if (sabrun) sabrun->setActive(false);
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
