#pragma once
// The bosses of the even levels: ten characters with their arenas, curtains, bullets and effects,
// the bounds their bullets leap between, and the health bar the spawn director shows.
namespace eng {
class World;
class Object;
}  // namespace eng

namespace game {
class Spawning;
}

namespace scenes {

void buildBosses(eng::World& w, eng::Object& canvas, game::Spawning& sp);

}  // namespace scenes
