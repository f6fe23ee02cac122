#pragma once
// The play field of the main game: the scrolling container's contents, the spawn director's
// templates and spawn points, the bee, the halves' left bound, and the notices the end of a level
// shows. Scene 0's builder calls these once its controller, knife, jug and word bar exist.
#include <string>

#include "scenes/KnifeAndHazards.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class GameManager;
class Spawning;
}  // namespace game

namespace scenes {

// What the play field adds, for the builder to hand to other components.
struct PlayField {
  eng::Object* flow = nullptr;          // under "gd": everything spawned scrolls in it
  eng::Object* spawnPoints = nullptr;   // parent of the fruit and power-up points (hidden for the boss)
  eng::Object* spawnPoints2 = nullptr;  // parent of the hurdle points
  eng::Object* fruitBound = nullptr;    // tagged "FruitBound": the leftmost x of a flying half
};

// Fills the controller's descent ("gd") and spawn director ("spawnManager"): the descent gets the
// controller, "flow" goes under "gd", and the director gets a fruit template for every character
// of fruitCharacters(), the hazards' hurdles (bomb included), heart and bee, its spawn points,
// and the objects of the controller it hides for a boss (player, jug, bgMusic, wordsTextGO,
// HUDPanel). Call it after those fields of the controller are set.
PlayField buildPlayField(eng::World& w, game::GameManager& gm, const HazardTemplates& hazards);

// The end-of-level notices on the interface canvas: "getReadyText", "BossWillBe" and
// "bossTutorial", hidden, wired into the spawn director.
void buildSpawnNotices(eng::Object& canvas, game::Spawning& sp);

// One fruit template named after the character it carries: holder, reward pop-up (text and
// effect), the fruit object tagged "Fruit" and its two halves tagged "HalfCut".
eng::Object& fruitTemplate(eng::World& w, char c);

// Every character that has a fruit template: the letters the word list uses, then 1 to 9.
std::string fruitCharacters();

}  // namespace scenes
