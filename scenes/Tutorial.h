#pragma once
// Scene data of the first-play tutorial: the prepared fruit row and the tutorial hurdle in the
// level, and the tip panels, highlights and notices on the interface canvas.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class GameManager;
class TutorialController;
}  // namespace game

namespace scenes {

// Fills the tutorial object (the one carrying `tc`) and `tutorialsUI`, and wires `tc` to the
// controller, its descent and `bee`. Call it once the play field exists: the tutorial object
// moves into the spawn director's scrolling container (gm.sp's flow), so that its fruit row and
// the hurdles it puts out ride down with the level.
void buildTutorial(eng::World& w, game::TutorialController& tc, game::GameManager& gm, eng::Object& tutorialsUI,
                   eng::Object* bee);

}  // namespace scenes
