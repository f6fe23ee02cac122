#pragma once
// Scene data of the juice jug and its customers: the jug's fill layers, highlight, splash, served
// glass and sounds on the existing "jug" object; the customer queue with its four customers and
// their walking points; the score and jug counters on the HUD; and the reward pop-up template.
namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class CharacterManager;
class GameManager;
class JugFill;
}  // namespace game

namespace scenes {

struct JugAndCustomers {
  game::JugFill* jf = nullptr;
  game::CharacterManager* cm = nullptr;
  eng::Object* characters = nullptr;  // "Characters": the manager, parent of the customers
  eng::Object* scoreBoard = nullptr;  // holds the jug's scoreText
  eng::Object* jugBoard = nullptr;    // holds the jug's jugsText
};

// Needs the controller's `jug` (with its "Target" child) and `HUDPanel` set; the counters go in
// the HUD panel and the reward pop-up appears under `canvas`. `bee` is the one bee; when null, the
// spawn director's BeeHurdle is taken if the director is set. Wires what other components hold of
// these: the director's cm, Characters, jugBoard and scoreBoard (when gm.sp is set) and the
// knife's cm (when gm.pc is set). The customer manager starts disabled and its customers hidden:
// the spawn director enables it once play starts.
JugAndCustomers buildJugAndCustomers(eng::World& w, game::GameManager& gm, eng::Object& canvas,
                                     eng::Object* bee = nullptr);

}  // namespace scenes
