/*
 * Adjusts the AudioSource on the same object once, on creation.
 */
#include "game/fx/bgMusicControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

void bgMusicControl::awake() {
  auto* source = object().get<eng::AudioSource>();
  if (!source) {
    eng::Engine::get().log.line(object().path() + ": bgMusicControl needs an AudioSource on its own object");
    return;
  }
  source->ignoreListenerVolume = true;
  // Scales the scene's value in place, so a second run would halve it again.
  source->volume *= 0.5f;
}

}  // namespace game
