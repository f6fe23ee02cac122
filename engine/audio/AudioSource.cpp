/*
 * Passes a source's calls to the live sound model under the source's id, stamped with the engine's
 * unscaled time where the model needs it, and keeps no voice itself. Playing goes through
 * canPlay() and then a clip check; a refused call starts nothing. Stopping, pausing and the
 * queries need only a live model, and without one they do nothing or answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {
double now() { return Engine::exists() ? Engine::get().time.unscaledTime : 0; }
}  // namespace

float AudioSource::gain(float listenerVolume) const {
  // Mute wins over both volumes. Each volume is clamped before the product, so a volume of 1.5
  // with the listener at 0.5 gives 0.5, not 0.75.
  if (mute) return 0;
  const float own = std::clamp(volume, 0.f, 1.f);
  return ignoreListenerVolume ? own : own * std::clamp(listenerVolume, 0.f, 1.f);
}

std::span<const Operation> AudioSource::operations() const {
  static constexpr Operation ops[] = {op<&AudioSource::play>("Play"), op<&AudioSource::stop>("Stop")};
  return ops;
}

void AudioSource::onEnable() {
  // A source without a clip is skipped here, so enabling it does not log play()'s config fault.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // Audio goes before the world when the engine is torn down: kept objects leave after it.
  if (Audio* a = Audio::current()) a->stopSource(id());
}

bool AudioSource::canPlay(const char* what) {
  // True also promises a live model, which is why the callers use Audio::current() unchecked. An
  // enabled source without one is refused with no log line.
  if (isActiveAndEnabled()) return Audio::current() != nullptr;
  if (!warnedInactive_ && Engine::exists())
    Engine::get().log.line("sound: AudioSource on \"" + object().name() + "\" is disabled or inactive; " + what +
                           " is ignored until it is enabled");
  warnedInactive_ = true;
  return false;
}

void AudioSource::play() {
  if (!canPlay("play()")) return;
  if (!clip) {
    if (!warnedNoClip_ && Engine::exists())
      Engine::get().log.line("config fault: AudioSource on \"" + object().name() +
                             "\" was asked to play with no clip; set its clip");
    warnedNoClip_ = true;
    return;
  }
  Audio::current()->playMain(id(), clip, now());
}

void AudioSource::playOneShot(const ClipHandle& c, float volumeScale) {
  if (!canPlay("playOneShot()")) return;
  if (!c) {
    if (!warnedNoClip_ && Engine::exists())
      Engine::get().log.line("config fault: AudioSource on \"" + object().name() +
                             "\" was asked to play a one-shot with no clip; pass a clip");
    warnedNoClip_ = true;
    return;
  }
  Audio::current()->playOneShot(id(), c, volumeScale, now());
}

void AudioSource::stop() {
  if (Audio* a = Audio::current()) a->stopSource(id());
}

void AudioSource::pause() {
  if (Audio* a = Audio::current()) a->holdSource(id(), true, now());
}

void AudioSource::unpause() {
  if (Audio* a = Audio::current()) a->holdSource(id(), false, now());
}

bool AudioSource::isPlaying() const {
  const Audio* a = Audio::current();
  return a && a->isPlaying(id(), now());
}

double AudioSource::time() const {
  const Audio* a = Audio::current();
  return a ? a->mainTime(id(), now()) : 0;
}

}  // namespace eng
