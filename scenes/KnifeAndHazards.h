#pragma once
// Scene data of the knife and of what it meets: the knife's parts on the existing player object,
// the hazard and pick-up templates the spawn director puts out, the single bee and the removal
// zone below the screen.
#include <vector>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class GameManager;
class PlayerCollision;
class TutorialController;
}  // namespace game

namespace scenes {

struct KnifeParts {
  game::PlayerCollision* pc = nullptr;
  eng::Object* playerBase = nullptr;  // spins
  eng::Object* knifeImage = nullptr;  // the blade's art, on playerBase
  eng::Object* goDownObj = nullptr;   // the falling knife of a death
};

// Fills the player object (tag "Player", its capsule and PlayerCollision already there) with
// the spinning blade, sounds, effects, the drag and the screen clamp, and puts the health bar in
// `hud`. `background`, when given, gets the animator whose "shake" the hits set. The knife's art
// moves from the player object onto knifeImage so that it spins, and the store (gm.st) dresses
// knifeImage and goDownObj with the chosen knife from then on.
KnifeParts buildKnife(eng::World& w, eng::Object& player, game::GameManager& gm, eng::Object& hud,
                      eng::Object* background, game::TutorialController* tc);

struct HazardTemplates {
  std::vector<eng::Object*> hurdles;  // the three hurdles and the bomb, for the spawn director's hurdle list
  eng::Object* bomb = nullptr;
  eng::Object* heart = nullptr;        // the power-up list
  eng::Object* bee = nullptr;          // a scene object, not a template: the single bee, inactive
  eng::Object* removalZone = nullptr;  // a scene object below the screen
};

// `canvas` takes the bee's hint.
HazardTemplates buildHazardTemplates(eng::World& w, eng::Object& canvas, game::TutorialController* tc);

}  // namespace scenes
