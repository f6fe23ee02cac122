#pragma once
namespace eng {
class World;
}

namespace scenes {
// The free-knife run: the field, its controller and boss, its HUD and (buildRunPanels) its panels.
void buildScene1(eng::World& world);
}  // namespace scenes
