#pragma once
// The pieces of the free-knife run's world, made by buildScene1: the templates the run copies,
// the level content riding its container, and the bosses.
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {
class World;
class Object;
}  // namespace eng

namespace game {
class MyGameManager;
}

namespace scenes::run {

// The camera sees this many units above and below its centre.
inline constexpr float kCameraSize = 7.f;
// Where level content enters: just above the top edge.
inline constexpr float kEntryHeight = 8.f;

// Who may touch whom in the run.
inline constexpr uint16_t kKnifeBits = 1u << 1;
inline constexpr uint16_t kThingBits = 1u << 2;  // fruit, obstacles, seeds
inline constexpr uint16_t kBladeBits = 1u << 3;
inline constexpr uint16_t kBossBits = 1u << 6;

// Fruit, halves, splashes, obstacles and the explosion, stored as templates on the controller.
void buildTemplates(eng::World& w, game::MyGameManager& gm);

// The level's formations and end marker, released one by one onto the container.
void buildLevelContent(eng::World& w, game::MyGameManager& gm, int level);

// The two bosses, inactive until the flow controller picks one; the second is the fallback the
// pick never reaches while there are two.
std::vector<eng::ObjectRef> buildBosses(eng::World& w, game::MyGameManager& gm, eng::Object& hud, int level);

}  // namespace scenes::run
