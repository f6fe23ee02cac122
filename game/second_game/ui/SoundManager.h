#pragma once
// The run's two volume sliders, sound effects and music, kept in the store as the floats
// "soundVolume" and "musicVolume". The effects volume is spread over the run's sources with
// fixed factors (the knife, the controller and the buttons at 0.3, the cut at 0.1, the jug and
// the fireworks in full), and the music drops to half while a run is being played, back to its
// slider's volume when play stops (menus, pause, the end of a run).
//
// The halving acts on the music's volume at the moment play starts; moving the music slider
// during play sets the full slider volume at once, and it stays so until play stops and starts
// again. The global volume (silenced by a pause) multiplies over all of these.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
class Slider;
}  // namespace eng

namespace game {

class MyGameManager;

class SoundManager : public eng::ComponentOf<SoundManager> {
public:
  static constexpr float kGeneralShare = 0.3f;
  static constexpr float kCutShare = 0.1f;

  // --- scene data ---
  eng::Ref<MyGameManager> gm;             // found on creation on "MyGameManager"
  eng::Ref<eng::AudioSource> musicAvdio;  // the own source, taken on creation
  eng::Ref<eng::AudioSource> gmAvdio, PlayerSound, btnsound;
  eng::Ref<eng::AudioSource> frutCutSound;
  eng::Ref<eng::AudioSource> jugfillAudiosource;
  std::vector<eng::Ref<eng::AudioSource>> FireWORKAvdio;
  eng::Ref<eng::Slider> musicSlider, soundSlider;
  bool downVolume = false;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void soundChange();
  void musicChange();

  std::span<const eng::Operation> operations() const override;

private:
  void applyEffects(float s);
};

}  // namespace game
