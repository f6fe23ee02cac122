/*
 * Sells knives for jugs, with ownership, the jug count and the chosen knife all kept in the
 * settings store. A pick through KinfeClicked sets knifenumber and KnifeCost, and BuyKnife later
 * charges and unlocks from those two fields. The lock overlays are drawn from the stored
 * ownership, so customUnlockCheck has to run after each change to it. Picking an owned knife makes
 * it the current one at once, while any other knife first has to be bought.
 */
#include "game/second_game/ui/MyLevelsLocker.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Visibility.h"
#include "game/second_game/MyGameManager.h"

namespace game {

namespace {

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

void setInteractable(const eng::Ref<eng::Button>& b, bool on) {
  if (b) b->interactable = on;
}

}  // namespace

std::span<const eng::Operation> MyLevelsLocker::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&MyLevelsLocker::deSelectAll>("deSelectAll"),
      eng::op<&MyLevelsLocker::customUnlockCheck>("customUnlockCheck"),
      eng::op<&MyLevelsLocker::BuyKnife>("BuyKnife"),
  };
  return ops;
}

bool MyLevelsLocker::owned(int knife) { return prefs().getInt(ownedKey(knife)) == 1; }

void MyLevelsLocker::start() {
  knifenumber = 0;
  KnifeCost = 0;
  // Written on each start, so knife 0 is owned even when the store has just been cleared.
  prefs().setInt(ownedKey(0), 1);
  showKnife(0);
  show(ShowOfflock, false);
  if (!prefs().hasKey("currentKnife")) prefs().setInt("currentKnife", 0);
  customUnlockCheck();
}

void MyLevelsLocker::showKnife(int kn) {
  if (!ShowOffImage) return;
  // This checks the sprite list, while KinfeClicked checks the button list, so a knife can have a
  // button and still fail here. The preview then keeps its last sprite.
  if (!mg || kn < 0 || size_t(kn) >= mg->allKnives.size()) {
    eng::Engine::get().log.line("config fault: MyLevelsLocker on \"" + object().path() + "\" has no sprite for knife " +
                                std::to_string(kn) + "; give the run controller's `allKnives` one per knife");
    return;
  }
  ShowOffImage->sprite = mg->allKnives[size_t(kn)];
}

void MyLevelsLocker::deSelectAll() {
  for (const eng::ObjectRef& b : SelectableKnives)
    if (b)
      if (auto* face = b->get<eng::Image>()) face->sprite = notpressed;
}

// The shorter list sets the limit: with five buttons and three overlays, only overlays 0 to 2 are
// touched.
void MyLevelsLocker::customUnlockCheck() {
  // Owned knives lose their overlay too: a knife just bought must not go on looking locked.
  for (size_t i = 0; i < SelectableKnives.size() && i < LockedKnives.size(); ++i) show(LockedKnives[i], !owned(int(i)));
}

void MyLevelsLocker::KinfeClicked(int kn) {
  if (kn < 0 || size_t(kn) >= SelectableKnives.size()) {
    eng::Engine::get().log.line("config fault: MyLevelsLocker on \"" + object().path() + "\" has no knife button " +
                                std::to_string(kn));
    return;
  }
  // Every face is reset first, so the button picked before does not stay pressed beside the new
  // one.
  deSelectAll();
  knifenumber = kn;
  KnifeCost = kKnifePrice;
  if (SelectableKnives[size_t(kn)])
    if (auto* face = SelectableKnives[size_t(kn)]->get<eng::Image>()) face->sprite = pressed;
  showKnife(kn);
  if (buyButtonprice) buyButtonprice->text = std::to_string(KnifeCost);
  if (owned(kn)) {
    // Picking a knife the player owns is choosing it.
    prefs().setInt("currentKnife", kn);
    showOwned();
  } else {
    show(ShowOfflock, true);
    setInteractable(buyButton, true);
    setInteractable(buyButton2, true);
  }
}

void MyLevelsLocker::showOwned() {
  setInteractable(buyButton, false);
  setInteractable(buyButton2, false);
  show(ShowOfflock, false);
}

void MyLevelsLocker::BuyKnife() {
  eng::SettingsStore& p = prefs();
  // Holding exactly the price is enough: 20 jugs buy a knife and leave 0, while 19 are refused
  // with nothing changed.
  if (p.getInt("jugFilled") < KnifeCost) {
    eng::Engine::get().log.line("Not Enough Cash");
    return;
  }
  p.addIntSaturating("jugFilled", -int64_t(KnifeCost));
  p.setInt(ownedKey(knifenumber), 1);
  customUnlockCheck();
  p.setInt("currentKnife", knifenumber);
  showOwned();
}

}  // namespace game
