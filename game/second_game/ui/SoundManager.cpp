/*
 * Applies two stored volumes to the run's audio sources. start seeds the store from the sliders,
 * then sets sliders and sources from the store; after that a slider change stores and applies its
 * value in one step. update watches the run controller's isPlaying to lower the music during play
 * and bring it back afterwards.
 */
#include "game/second_game/ui/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"
#include "game/second_game/MyGameManager.h"

namespace game {

namespace {

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

void setVolume(const eng::Ref<eng::AudioSource>& source, float v) {
  if (source) source->volume = v;
}

// A scene without the slider counts as full volume, which is then also what start stores first.
float valueOf(const eng::Ref<eng::Slider>& slider) { return slider ? slider->value() : 1.f; }

}  // namespace

std::span<const eng::Operation> SoundManager::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&SoundManager::soundChange>("soundChange"),
      eng::op<&SoundManager::musicChange>("musicChange"),
  };
  return ops;
}

void SoundManager::start() {
  eng::Engine& e = eng::Engine::get();
  e.time.setTimeScale(1);
  if (!gm) gm = MyGameManager::find();
  if (!gm)
    e.log.line("config fault: SoundManager on \"" + object().path() +
               "\" finds no run controller; put a MyGameManager on the object \"MyGameManager\"");
  // A source on this object replaces one assigned in the scene; without one, the assigned source
  // stays.
  if (auto* own = object().get<eng::AudioSource>()) musicAvdio = own;

  // The sliders' scene values are the first stored volumes.
  if (!prefs().hasKey("soundVolume")) prefs().setFloat("soundVolume", valueOf(soundSlider));
  if (!prefs().hasKey("musicVolume")) prefs().setFloat("musicVolume", valueOf(musicSlider));

  const float s = prefs().getFloat("soundVolume");
  // Restored without notifying: the sliders' bindings would store and apply the same value again.
  if (soundSlider) soundSlider->setValueWithoutNotify(s);
  applyEffects(s);
  const float m = prefs().getFloat("musicVolume");
  if (musicSlider) musicSlider->setValueWithoutNotify(m);
  setVolume(musicAvdio, m);
}

void SoundManager::applyEffects(float s) {
  setVolume(PlayerSound, s * kGeneralShare);
  setVolume(gmAvdio, s * kGeneralShare);
  setVolume(btnsound, s * kGeneralShare);
  setVolume(frutCutSound, s * kCutShare);
  setVolume(jugfillAudiosource, s);
  for (const auto& source : FireWORKAvdio) setVolume(source, s);
}

void SoundManager::update() {
  if (!gm) return;
  // downVolume makes this a single step per spell of play: 0.8 drops to 0.4 once. Without it the
  // volume would halve again on every update.
  if (gm->isPlaying && !downVolume) {
    downVolume = true;
    if (musicAvdio) musicAvdio->volume *= 0.5f;
  }
  if (!gm->isPlaying && downVolume) {
    downVolume = false;
    // The full volume is read from the slider rather than doubled back, so a slider moved during
    // play is respected.
    const float m = valueOf(musicSlider);
    setVolume(musicAvdio, m);
    prefs().setFloat("musicVolume", m);
  }
}

void SoundManager::soundChange() {
  const float v = valueOf(soundSlider);
  prefs().setFloat("soundVolume", v);
  applyEffects(v);
}

void SoundManager::musicChange() {
  const float v = valueOf(musicSlider);
  setVolume(musicAvdio, v);
  prefs().setFloat("musicVolume", v);
}

}  // namespace game
