#include "game/ui/Store.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

std::string unlockKey(int knife) { return "knifeUnlock" + std::to_string(knife); }

bool owned(int knife) { return eng::Engine::get().settings.getInt(unlockKey(knife)) == 1; }

void show(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

std::span<const eng::Operation> Store::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&Store::UnlockCoin500>("UnlockCoin500"),
      eng::op<&Store::UnlockCoin1500>("UnlockCoin1500"),
      eng::op<&Store::UnlockGem>("UnlockGem"),
      eng::op<&Store::UnlockSpin>("UnlockSpin"),
      eng::op<&Store::knifeSet>("knifeSet"),
      eng::op<&Store::showConfeti>("showConfeti"),
      eng::op<&Store::dontShowConfeti>("dontShowConfeti"),
      eng::op<&Store::liveLockCheck>("liveLockCheck"),
  };
  return ops;
}

void Store::onEnable() {
  liveLockCheck();
  knifeSet();
  // The panel opens on the knife in use, so the player sees what they hold before browsing. The
  // pick state (tempKnife, "currentKnife") is left alone: only a tap is a pick.
  const int selected = eng::Engine::get().settings.getInt("selectedKnife");
  if (selected >= 0 && size_t(selected) < knife.size()) {
    if (mainImage) mainImage->sprite = knife[size_t(selected)];
    if (size_t(selected) < knifeObj.size()) moveHighlighter(knifeObj[size_t(selected)]);
  }
}

void Store::SetKnife(int num) {
  show(bottomPanel, true);
  pick(num, true);
}

void Store::SetKnife2(int num) { pick(num, false); }

void Store::pick(int num, bool equip) {
  eng::Engine::get().settings.setInt("currentKnife", num);
  tempKnife = num;
  // A number past the last knife has no picture and no cell: the preview and the frame stay where
  // they were rather than reading past the lists.
  const bool exists = num >= 0 && size_t(num) < knife.size();
  if (exists && mainImage) mainImage->sprite = knife[size_t(num)];
  if (num >= 0 && size_t(num) < knifeObj.size()) moveHighlighter(knifeObj[size_t(num)]);
  if (topAnim) topAnim->play("Knife Main");

  if (exists && owned(num)) {
    if (equip) {
      eng::Engine::get().settings.setInt("selectedKnife", num);
      knifeSet();
    }
    for (const eng::ObjectRef* b : {&button1, &button2, &button3, &button4}) show(*b, false);
    return;
  }
  // Only the picked knife's own group button stays up. A button left over from an earlier pick
  // would buy this knife at that group's price (a gem knife for 500 coins), because every unlock
  // acts on tempKnife whichever button was pressed.
  const eng::ObjectRef* groups[] = {&button1, &button2, &button3, &button4};
  const int group = num >= 0 && num < kKnives ? num / kGroupSize : -1;
  for (int g = 0; g < 4; ++g) show(*groups[g], g == group);
}

void Store::moveHighlighter(const eng::ObjectRef& cell) {
  if (!highlighter || !cell) return;
  auto* frame = highlighter->get<eng::RectTransform>();
  auto* target = cell->get<eng::RectTransform>();
  if (!frame || !target) return;
  // Beside the cells, the frame takes the cell's own placing and so pages along with the grid.
  if (highlighter->parent() == cell->parent()) {
    frame->anchorMin = target->anchorMin;
    frame->anchorMax = target->anchorMax;
    frame->pivot = target->pivot;
    frame->anchoredPosition = target->anchoredPosition;
  } else if (auto at = target->screenPosition()) {
    frame->setScreenPosition(*at);
  }
}

void Store::UnlockCoin500() { purchase("coins", 500); }
void Store::UnlockCoin1500() { purchase("coins", 1500); }
void Store::UnlockGem() { purchase("diamonds", 5); }

void Store::purchase(const char* currency, int price) {
  eng::SettingsStore& s = eng::Engine::get().settings;
  if (s.getInt(currency) < price) return;
  // A knife the store does not have cannot be sold: nothing would show it, and its lock entry does
  // not exist.
  if (tempKnife < 0 || size_t(tempKnife) >= knife.size()) return;
  if (owned(tempKnife)) return;
  s.setInt(currency, s.getInt(currency) - price);
  s.setInt(unlockKey(tempKnife), 1);
  s.setInt("selectedKnife", tempKnife);
  knifeSet();
  if (tempKnife >= 1 && size_t(tempKnife - 1) < knifeLock.size()) show(knifeLock[size_t(tempKnife - 1)], false);
  for (const eng::ObjectRef* b : {&button1, &button2, &button3, &button4}) show(*b, false);
  showConfeti();
}

void Store::UnlockSpin() {
  show(wheelPanel, true);
  show(knifeStore, false);
}

void Store::knifeSet() {
  const int selected = eng::Engine::get().settings.getInt("selectedKnife");
  if (selected < 0 || size_t(selected) >= knife.size()) return;
  for (const eng::ObjectRef* target : {&selectedKnife, &selectedKnifeGoDown})
    if (*target)
      if (auto* sr = (*target)->get<eng::SpriteRenderer>()) sr->sprite = knife[size_t(selected)];
}

void Store::showConfeti() {
  show(confeti, true);
  invoke("dontShowConfeti", 2);
}

void Store::dontShowConfeti() { show(confeti, false); }

void Store::liveLockCheck() {
  for (int i = 1; i <= kKnives; ++i)
    if (owned(i) && size_t(i - 1) < knifeLock.size()) show(knifeLock[size_t(i - 1)], false);
}

}  // namespace game
