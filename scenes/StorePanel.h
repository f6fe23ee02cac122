#pragma once
// The knife store: its panel on the canvas, the Store component with every knife, and the
// controls that open, page and close it. It sets the game controller's `st` and the interface
// controller's `knifeStorePanel`.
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
