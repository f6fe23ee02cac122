#pragma once
// The knife store: its panel on the canvas ("knifeStorePanel", closed at first), the Store
// component with its 60 knives, and the controls that page, buy and close it. It sets the game
// controller's `st` and the interface controller's `knifeStorePanel`; the knife's renderers in
// play are given to the store later, by the knife's builder through `st`.
//
// Names scripts and tests click: the cells "knifeObjN" and their locks "knifeLockN" (knife N),
// the group buttons "button1".."button4" (500 coins, 1500 coins, the wheel, 5 gems) in
// "bottomPanel", the page arrows "prevButton" and "nextButton", and "ClosePanel". The grid is the
// scroll view "knifePages", paged by ScrollSnapRect, four pages of 16 side by side.
namespace eng {
class World;
class Object;
}  // namespace eng

namespace game {
class GameManager;
class UserInterfaceController;
}  // namespace game

namespace scenes {

void buildStorePanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui);

}  // namespace scenes
