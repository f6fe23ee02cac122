#pragma once
#include "engine/scene/SceneManager.h"

namespace eng {
class World;
}

namespace scenes {
// The main game: menus, play field, panels and the loading overlay, built in a few frames.
eng::SceneManager::Stages scene0Stages(eng::World& world);
}  // namespace scenes
