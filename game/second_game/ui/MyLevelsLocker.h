#pragma once
// The run's knife shop: a row of knife buttons with lock overlays, a large preview with its own
// lock, a price and two buy controls. Every knife costs 20 filled jugs ("jugFilled"). Ownership
// is stored per knife ("Unlockedlevelis" + number, 1 = owned), the choice in "currentKnife";
// knife 0 is always owned.
//
// The buy controls are what keeps an owned knife from being sold twice: they go non-interactive
// whenever the knife on show is owned, and BuyKnife itself takes the price of whatever is on
// show. Before any pick that is knife 0 at no cost, so a buy then changes no jugs and only makes
// knife 0 the choice. A knife number the lists do not have is logged and ignored rather than read
// past the lists.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class MyGameManager;

class MyLevelsLocker : public eng::ComponentOf<MyLevelsLocker> {
public:
  static constexpr int32_t kKnifePrice = 20;  // jugs, every knife alike

  // --- scene data ---
  std::vector<eng::ObjectRef> SelectableKnives;  // knife buttons, by knife number, each with an Image
  std::vector<eng::ObjectRef> LockedKnives;      // their lock overlays, same numbering
  int knifenumber = 0;                           // the knife on show
  int KnifeCost = 0;                             // its price
  eng::Ref<eng::Image> ShowOffImage;             // the large preview
  eng::ObjectRef ShowOfflock;                    // the lock over the preview
  eng::Ref<MyGameManager> mg;                    // holds the knife sprites (allKnives)
  eng::Ref<eng::Button> buyButton, buyButton2;
  eng::Ref<eng::Label> buyButtonprice;
  std::string notpressed, pressed;  // button faces

  // --- lifecycle ---
  void start() override;

  // --- operations ---
  void deSelectAll();
  void customUnlockCheck();
  void KinfeClicked(int kn);
  void BuyKnife();

  std::span<const eng::Operation> operations() const override;

  static std::string ownedKey(int knife) { return "Unlockedlevelis" + std::to_string(knife); }
  static bool owned(int knife);

private:
  void showKnife(int kn);
  void showOwned();
};

}  // namespace game
