#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "scenes/Scene0.h"

namespace scenes {

void registerScenes(eng::Engine& engine) {
  engine.scenes.add(0, [&engine] { buildScene0(engine.world); });
}

}  // namespace scenes
