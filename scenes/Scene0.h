#pragma once
namespace eng {
class World;
}

namespace scenes {
// The main game: menus, play field, panels and the loading overlay.
void buildScene0(eng::World& world);
}  // namespace scenes
