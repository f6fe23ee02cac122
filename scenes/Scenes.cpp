#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "scenes/ArtCatalogue.h"
#include "scenes/Scene0.h"
#include "scenes/Scene1.h"
#include "scenes/SoundCatalogue.h"

namespace scenes {

void registerScenes(eng::Engine& engine) {
  // The art and the sounds first: scene builders and the front end look them up by name.
  registerArt(engine.sprites);
  registerSounds(engine.audio);
  engine.ui.spriteSize = [&engine](std::string_view sprite) { return engine.sprites.size(sprite); };
  engine.scenes.addStaged(0, [&engine] { return scene0Stages(engine.world); });
  engine.scenes.addStaged(1, [&engine] { return scene1Stages(engine.world); });
}

}  // namespace scenes
