/*
 * Checks the registered sounds as raw 16-bit samples: their level, their edges, that they repeat
 * exactly and that variants differ. The first fixture fills a bare audio object in its
 * constructor, and most of its tests walk one table of names, where the kind picks the level band
 * and the edge rule. The last test registers the same sounds in the game's own engine before the
 * start and inspects the clips listed once the main scene has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "scenes/SoundCatalogue.h"
#include "support/GameFixture.h"

namespace {

// An Effect must start and end on zero, while Loop and Music are judged by how they wrap. For
// level, a Loop counts with the effects and only Music has the quieter band.
enum class Kind { Effect, Loop, Music };

struct Sound {
  const char* name;
  Kind kind;
};

// The names scenes and components play sounds by.
const std::vector<Sound> kSounds = {
    {"cut", Kind::Effect},
    {"cut_0", Kind::Effect},
    {"cut_1", Kind::Effect},
    {"cut_2", Kind::Effect},
    {"splash", Kind::Effect},
    {"pop", Kind::Effect},
    {"glass", Kind::Effect},
    {"praise", Kind::Effect},
    {"hit", Kind::Effect},
    {"bomb", Kind::Effect},
    {"heart", Kind::Effect},
    {"powerup", Kind::Effect},
    {"bee", Kind::Loop},
    {"bee_buzz", Kind::Loop},
    {"bee_death", Kind::Effect},
    {"knife_spin", Kind::Loop},
    {"click", Kind::Effect},
    {"coins", Kind::Effect},
    {"boss_arrive", Kind::Effect},
    {"boss_hit", Kind::Effect},
    {"boss_hit_1", Kind::Effect},
    {"boss_hit_2", Kind::Effect},
    {"boss_die", Kind::Effect},
    {"boss_laugh_1", Kind::Effect},
    {"boss_laugh_2", Kind::Effect},
    {"boss_hurt", Kind::Effect},
    {"boss_shoot", Kind::Effect},
    {"boss_explosion", Kind::Effect},
    {"shoot", Kind::Effect},
    {"level_complete", Kind::Effect},
    {"level_failed", Kind::Effect},
    {"countdown", Kind::Effect},
    {"music_loop", Kind::Music},
};

// Peak relative to full scale: 32767 gives 0 dB and 16384 about -6 dB. A silent clip gives minus
// infinity, which the lower bounds in the level test reject.
double peakDb(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return 20.0 * std::log10(peak / 32767.0);
}

struct SoundCatalogue : ::testing::Test {
  eng::Audio audio;
  SoundCatalogue() { scenes::registerSounds(audio); }
  const eng::AudioClip& clip(const char* name) { return *audio.clip(name); }
};

TEST_F(SoundCatalogue, EverySoundIsMadeAtASaneLevel) {
  for (const Sound& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const eng::AudioClip& c = clip(sound.name);
    ASSERT_TRUE(c.registered);
    ASSERT_FALSE(c.samples.empty());
    EXPECT_EQ(c.sampleRate, 44100);
    // full scale would mean it was clipped on the way to 16 bits
    EXPECT_EQ(std::count_if(c.samples.begin(), c.samples.end(), [](int16_t v) { return std::abs(int(v)) >= 32767; }),
              0);
    const double peak = peakDb(c.samples);
    // The two bands meet at -6 dB without overlapping, so any music peaks below any effect. In
    // samples, music peaks between about 3277 and 16422, the rest between about 16422 and 29204.
    if (sound.kind == Kind::Music) {
      EXPECT_LT(peak, -6.0);  // under the effects
      EXPECT_GT(peak, -20.0);
    } else {
      EXPECT_LT(peak, -1.0);
      EXPECT_GT(peak, -6.0);
    }
  }
}

TEST_F(SoundCatalogue, OneShotsStartAndEndInSilenceAndLoopsWrapWithoutAStep) {
  for (const Sound& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const std::vector<int16_t>& s = clip(sound.name).samples;
    // More than 100 samples means at least 100 steps, enough for a 99 in 100 rank to mean
    // something. With 101 samples the rank is index 99, the largest step.
    ASSERT_GT(s.size(), 100u);
    if (sound.kind == Kind::Effect) {
      EXPECT_EQ(s.front(), 0);
      EXPECT_EQ(s.back(), 0);
      continue;
    }
    // The step from the last sample round to the first is one the clip takes all the time
    // anyway: no larger than 99 in 100 of its own steps.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Only the value at this rank is needed, so a partial sort will do. With 44100 steps the index
    // is 43659, leaving 440 places above it; a few sharp steps inside the clip therefore cannot
    // excuse a rough wrap.
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    const int usual = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), usual) << "first " << s.front() << ", last " << s.back();
  }
}

TEST_F(SoundCatalogue, EveryStartMakesTheSameSamples) {
  eng::Audio again;
  scenes::registerSounds(again);
  for (const Sound& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    // Compared sample for sample, so any noise used in making a sound has to come out the same on
    // each run.
    EXPECT_TRUE(again.clip(sound.name)->samples == clip(sound.name).samples);
  }
}

// Sounds a component picks among at random, so that a repeated action does not sound like one
// sample on repeat.
const std::vector<std::vector<const char*>> kVariants = {
    {"cut_0", "cut_1", "cut_2"},
    {"boss_hit", "boss_hit_1", "boss_hit_2"},
};

// How alike two clips are at the start they share, from 1 (the same sound, at whatever level)
// down to 0.
double likeness(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  // The product sum is divided by both clips' energies, which cancels level: if b is twice a, it
  // is 2aa / sqrt(aa * 4aa) = 1. The absolute value makes an inverted copy count as the same sound
  // too. If either shared start is silent the result is not a number, and the caller's less-than
  // check fails.
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return std::abs(ab) / std::sqrt(aa * bb);
}

TEST_F(SoundCatalogue, VariantsAreDifferentSoundsNotOneAtAnotherLevel) {
  // Starting j after i takes each pair once and never compares a clip with itself, which would
  // score 1. A family of three gives three pairs.
  for (const auto& family : kVariants)
    for (size_t i = 0; i < family.size(); ++i)
      for (size_t j = i + 1; j < family.size(); ++j) {
        SCOPED_TRACE(std::string(family[i]) + " and " + family[j]);
        EXPECT_LT(likeness(clip(family[i]).samples, clip(family[j]).samples), 0.5);
      }
}

struct SoundInTheScene : test::GameFixture {};

TEST_F(SoundInTheScene, EveryClipTheMainSceneAsksForHasSound) {
  scenes::registerSounds(engine.audio);
  startGame();
  // The list is read after two seconds of play, so lookups made during the start and those first
  // seconds are covered.
  runUntil(2.0);
  ASSERT_FALSE(engine.audio.clips().empty());
  for (const auto& c : engine.audio.clips()) {
    SCOPED_TRACE(c->name);
    EXPECT_TRUE(c->registered);
    EXPECT_FALSE(c->samples.empty());
  }
}

}  // namespace
