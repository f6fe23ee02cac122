#pragma once
// A sound source on an object: its clip, played on demand or when it is enabled, and one-shots
// laid over it.
//
// play() restarts the source's own clip; playOneShot() adds a voice that runs to its end and
// cuts nothing. Stop, pause and leaving the scene (disabled, deactivated, destroyed) apply to
// every voice of the source, one-shots included; so does is-playing. Volume, pitch, mute and
// loop are read every frame, so changing them affects what is already playing.
//
// "Play" and "Stop" are named operations too, so an animation event or a button can sound a
// source without a component of its own for it.
#include <span>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
public:
  ClipHandle clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate
  bool loop = false;
  bool playOnAwake = true;  // plays each time the source is enabled
  bool mute = false;        // silent, but time goes on
  bool ignoreListenerVolume = false;

  void onEnable() override;
  void onDisable() override;
  std::span<const Operation> operations() const override;

  void play();
  void playOneShot(const ClipHandle& clip, float volumeScale = 1);
  void stop();
  void pause();
  void unpause();
  bool isPlaying() const;
  double time() const;  // seconds into the clip

  // The gain a voice of this source gets, before a one-shot's own scale.
  float gain(float listenerVolume) const;

private:
  bool canPlay(const char* what);
  // Faults of a source repeat every frame they happen in: say each once.
  bool warnedInactive_ = false;
  bool warnedNoClip_ = false;
};

}  // namespace eng
