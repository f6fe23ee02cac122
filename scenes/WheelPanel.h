#pragma once
// The fortune wheel: its panel on the canvas with the wheel, its spin and close controls, the
// countdown to the next free turn. It sets the interface controller's `wheel` and the store's
// `wheelPanel`; build it after the store.
namespace eng {
class World;
class Object;
}  // namespace eng

namespace game {
class GameManager;
class UserInterfaceController;
}  // namespace game

namespace scenes {

void buildWheelPanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui);

}  // namespace scenes
