#pragma once
#include "engine/scene/SceneManager.h"

namespace eng {
class World;
}

namespace scenes {
// The free-knife run: the field, its controller and boss, its HUD and (runPanelStages) its
// panels, built in a few frames.
eng::SceneManager::Stages scene1Stages(eng::World& world);
}  // namespace scenes
