/*
 * Checks how the sound manager turns the two sliders and the play state into the volumes of its
 * audio sources. The tests seed the store before build(), then move a slider or flip isPlaying and
 * read the sources. A change of play state needs a frame to take effect.
 */
#include <gtest/gtest.h>

#include "RunPanelsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/second_game/ui/SoundManager.h"

namespace {

struct RunSound : test::RunPanelsFixture {
  game::SoundManager& sm() { return *obj("runMusic").get<game::SoundManager>(); }
  float music() { return sm().musicAvdio->volume; }
};

// Halving happens on the change into play: 0.8 becomes 0.4. A slider moved to 0.6 during play
// stays whole until the next start makes it 0.3.
TEST_F(RunSound, TheMusicIsHalvedWhilePlayingAndBackAtTheSliderWhenPlayStops) {
  prefs().setFloat("musicVolume", 0.8f);
  build();
  gm->isPlaying = false;
  frame();
  EXPECT_FLOAT_EQ(music(), 0.8f);
  gm->isPlaying = true;
  frame();
  EXPECT_FLOAT_EQ(music(), 0.4f);
  frames(10);
  EXPECT_FLOAT_EQ(music(), 0.4f) << "halved once, not every frame";

  // The slider during play sets its full volume at once; it stays until play stops.
  sm().musicSlider->setValue(0.6f);
  frame();
  EXPECT_FLOAT_EQ(music(), 0.6f);
  EXPECT_FLOAT_EQ(prefs().getFloat("musicVolume"), 0.6f);
  gm->isPlaying = false;
  frame();
  EXPECT_FLOAT_EQ(music(), 0.6f);
  gm->isPlaying = true;
  frame();
  EXPECT_FLOAT_EQ(music(), 0.3f);
}

TEST_F(RunSound, TheEffectsVolumeIsSpreadWithItsFactorsAndStored) {
  prefs().setFloat("soundVolume", 1.f);
  build();
  EXPECT_FLOAT_EQ(sm().btnsound->volume, 0.3f);
  EXPECT_FLOAT_EQ(sm().gmAvdio->volume, 0.3f);
  // No frame follows, so the slider's change must reach the store and both sources within the
  // call.
  sm().soundSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(prefs().getFloat("soundVolume"), 0.5f);
  EXPECT_FLOAT_EQ(sm().btnsound->volume, 0.15f);
  EXPECT_FLOAT_EQ(sm().gmAvdio->volume, 0.15f);
}

TEST_F(RunSound, AFreshStoreTakesTheSlidersValuesAsTheFirstVolumes) {
  build();
  EXPECT_FLOAT_EQ(prefs().getFloat("soundVolume"), sm().soundSlider->value());
  EXPECT_FLOAT_EQ(prefs().getFloat("musicVolume"), sm().musicSlider->value());
}

}  // namespace
