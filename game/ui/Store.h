#pragma once
// The knife store: a grid of knives in pages of 16, one page per group; picking a knife previews
// it, equips it when owned, or shows its group's unlock button; the unlock buttons buy the picked
// knife with coins or gems, or switch to the fortune wheel.
//
// The store also holds the two renderers that show the equipped knife in play, so every change of
// the equipped knife (a pick here, a purchase, a wheel award, game start) ends in knifeSet and the
// blade always shows what "selectedKnife" says. Ownership lives only in the settings store
// ("knifeUnlock"+N) and only ever grows; the lock overlays are hidden from it, never shown again.
//
// Guards, so that no pick or purchase costs the player more than it should or reads past the list:
//   - A pick of a locked knife leaves only its own group's unlock button up. Every unlock buys
//     tempKnife whichever button was pressed, so a button left up from an earlier pick would sell
//     the knife at the other group's price.
//   - A knife number with no sprite (60 and up) is picked without a preview, a frame move or a
//     button, and cannot be bought or equipped.
//   - Opening the panel also previews and frames the knife in use; that is not a pick.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

namespace game {

class Store : public eng::ComponentOf<Store> {
public:
  // Knife groups by knife number: [0, 16), [16, 32), [32, 48), [48, 60).
  static constexpr int kGroupSize = 16;
  static constexpr int kKnives = 60;

  std::vector<std::string> knife;         // sprite name of every knife, by knife number
  std::vector<eng::ObjectRef> knifeObj;   // the grid cells, by knife number
  eng::Ref<eng::Image> mainImage;         // the large preview of the picked knife
  eng::ObjectRef highlighter;             // the selection frame, moved onto the picked cell
  eng::Ref<eng::Animator> topAnim;        // plays "Knife Main" on every pick
  int tempKnife = 0;                      // the knife last picked; the unlock operations act on it
  std::vector<eng::ObjectRef> knifeLock;  // entry i - 1 is the lock of knife i (knife 0 has none)
  eng::ObjectRef wheelPanel;              // the fortune wheel's panel
  eng::ObjectRef knifeStore;              // this store's own panel
  // Objects carrying a SpriteRenderer: the knife in play and its falling copy.
  eng::ObjectRef selectedKnife;
  eng::ObjectRef selectedKnifeGoDown;
  eng::ObjectRef button1, button2, button3, button4;  // the unlock buttons of the four groups
  eng::ObjectRef confeti;                             // shown for 2 s after a purchase
  eng::ObjectRef bottomPanel;                         // holds the unlock buttons

  void onEnable() override;

  void SetKnife(int num);
  void SetKnife2(int num);
  void UnlockCoin500();
  void UnlockCoin1500();
  void UnlockGem();
  void UnlockSpin();
  void knifeSet();
  void showConfeti();
  void dontShowConfeti();
  void liveLockCheck();

  std::span<const eng::Operation> operations() const override;

private:
  // SetKnife and SetKnife2 share everything but showing the bottom panel and equipping.
  void pick(int num, bool equip);
  void moveHighlighter(const eng::ObjectRef& cell);
  void purchase(const char* currency, int price);
};

}  // namespace game
