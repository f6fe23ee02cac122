// What a start-up leaves for later: the game's sounds are registered with their lengths and made
// only once a device listens, yet time exactly as the samples they become.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "scenes/SoundCatalogue.h"
#include "support/EngineFixture.h"

namespace {

struct StartUp : test::EngineFixture {
  StartUp() {
    engine.audio.deferSamples = true;
    scenes::registerSounds(engine.audio);
  }
  size_t made() const {
    size_t n = 0;
    for (const auto& c : engine.audio.clips()) n += !c->samples.empty();
    return n;
  }
};

TEST_F(StartUp, NoSoundIsMadeUntilADeviceListensAndThenEachHasItsRegisteredLength) {
  ASSERT_GT(engine.audio.clips().size(), 20u);
  frames(10);  // a headless run: no device ever asks
  EXPECT_EQ(made(), 0u);
  std::vector<double> lengths;
  for (const auto& c : engine.audio.clips()) {
    SCOPED_TRACE(c->name);
    EXPECT_TRUE(c->registered);
    EXPECT_TRUE(c->pending);
    EXPECT_GT(c->length, 0.0);
    lengths.push_back(c->length);
  }

  engine.audio.finishSamples();
  for (size_t i = 0; i < engine.audio.clips().size(); ++i) {
    const eng::AudioClip& c = *engine.audio.clips()[i];
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.pending);
    // The length a clip was timed by is the length its maker makes, to the sample.
    EXPECT_EQ(c.samples.size(), size_t(std::llround(lengths[i] * c.sampleRate)));
    EXPECT_EQ(c.length, lengths[i]);
  }
  EXPECT_FALSE(engine.log.contains("config fault")) << engine.log.lines().back();
}

TEST_F(StartUp, ASoundPlaysForItsLengthWhetherItsSamplesWereMadeOrNot) {
  eng::Object& o = world().create("speaker");
  auto& source = o.add<eng::AudioSource>();
  source.playOnAwake = false;
  source.clip = engine.audio.clip("level_complete");
  frame();
  source.play();
  const double length = source.clip->length;
  ASSERT_GT(length, 1.0);
  // Half way the samples arrive from the worker; the voice goes on to the same end.
  runUntil(engine.time.unscaledTime + length / 2);
  engine.audio.finishSamples();
  EXPECT_TRUE(source.isPlaying());
  runUntil(engine.time.unscaledTime + length / 2 - 0.05);
  EXPECT_TRUE(source.isPlaying());
  frames(6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(StartUp, MadeSamplesOfAClipRegisteredAgainMeanwhileAreDropped) {
  engine.audio.makeSamples();
  // Registered again with samples of its own before the worker has delivered the made ones.
  const std::vector<int16_t> own(441, 7);
  engine.audio.registerClip("music_loop", own, 44100);
  engine.audio.finishSamples();
  frame();
  EXPECT_EQ(engine.audio.clip("music_loop")->samples, own);
  EXPECT_DOUBLE_EQ(engine.audio.clip("music_loop")->length, 0.01);
}

}  // namespace
