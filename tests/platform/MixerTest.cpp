// The mixer on clips whose every sample is known: gain, pitch, rate, loop, pause and the clamp
// show up as exact output values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/Mixer.h"

namespace sdlfront {
namespace {

Samples clip(std::vector<int16_t> s) { return std::make_shared<const std::vector<int16_t>>(std::move(s)); }
const std::vector<int16_t> kRamp{0, 100, 200, 300, 400, 500, 600, 700};

struct MixCase {
  std::string name;
  std::vector<Channel> channels;
  std::vector<int> expected;  // mono output frames; left and right must both carry them
  bool done;                  // of the first channel afterwards
};

Channel ch(std::vector<int16_t> s, float gain = 1, float pitch = 1, bool loop = false, int rate = 44100) {
  Channel c;
  c.samples = clip(std::move(s));
  c.gain = gain;
  c.pitch = pitch;
  c.loop = loop;
  c.sampleRate = rate;
  return c;
}

TEST(Mixer, GainPitchRateLoopAndClampGiveExactSamples) {
  Channel paused = ch(kRamp);
  paused.paused = true;
  const MixCase cases[] = {
      {"gain scales, then silence after the end", {ch({10000, 10000, 10000}, 0.5f)}, {5000, 5000, 5000, 0, 0}, true},
      {"pitch 2 skips every other sample", {ch(kRamp, 1, 2)}, {0, 200, 400, 600, 0, 0}, true},
      {"pitch 0.5 interpolates between samples", {ch(kRamp, 1, 0.5f)}, {0, 50, 100, 150, 200, 250}, false},
      {"a clip at half the output rate plays at half speed", {ch(kRamp, 1, 1, false, 22050)}, {0, 50, 100, 150}, false},
      {"negative pitch plays at its magnitude", {ch(kRamp, 1, -2)}, {0, 200, 400, 600, 0}, true},
      {"a loop wraps to its start and never ends", {ch({1000, 2000, 3000}, 1, 1, true)}, {1000, 2000, 3000, 1000, 2000, 3000, 1000}, false},
      {"a looping half pitch blends the last sample into the first", {ch({1000, 3000}, 1, 0.5f, true)}, {1000, 2000, 3000, 2000, 1000}, false},
      {"paused holds its place silently", {paused}, {0, 0, 0}, false},
      {"two voices add", {ch({1000, 1000}), ch({250, -250})}, {1250, 750, 0}, true},
      {"loud voices clamp high", {ch({30000, 30000}), ch({30000, 30000})}, {32767, 32767}, true},
      {"loud voices clamp low", {ch({-30000}), ch({-30000})}, {-32768}, true},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Channel> channels = c.channels;
    std::vector<int16_t> out(c.expected.size() * 2, 12345);
    mixChannels(channels, out.data(), int(c.expected.size()), 44100);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(out[2 * i], c.expected[i]) << "left, frame " << i;
      EXPECT_EQ(out[2 * i + 1], c.expected[i]) << "right, frame " << i;
    }
    EXPECT_EQ(channels[0].done, c.done);
  }
}

TEST(Mixer, PausedChannelResumesWhereItStopped) {
  std::vector<Channel> channels{ch(kRamp)};
  std::vector<int16_t> out(8);
  mixChannels(channels, out.data(), 2, 44100);
  channels[0].paused = true;
  mixChannels(channels, out.data(), 4, 44100);
  channels[0].paused = false;
  mixChannels(channels, out.data(), 2, 44100);
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[2], 300);
}

// The channels follow the engine's voices: a new id starts where the model says, changes of gain
// apply to what plays next, and a stop or a voice that is gone ends the channel.
TEST(Mixer, ChannelsFollowTheModelsVoices) {
  auto audioClip = std::make_shared<eng::AudioClip>();
  audioClip->samples.assign(44100, 8000);
  audioClip->sampleRate = 44100;
  audioClip->length = 1;
  eng::Voice v;
  v.id = 7;
  v.clip = audioClip;
  v.gain = 1;
  v.position = 0.5;  // the model had it playing for half a second already

  Mixer m(44100);
  std::vector<int16_t> out(8);
  m.sync({v});
  ASSERT_EQ(m.channelCount(), 1u);
  m.render(out.data(), 1);
  EXPECT_EQ(out[0], 8000);

  v.gain = 0.25f;
  m.sync({v});
  m.render(out.data(), 1);
  EXPECT_EQ(out[0], 2000);

  // The clip is registered again with other samples: what already plays keeps its own copy.
  audioClip->samples.assign(10, 1);
  m.render(out.data(), 1);
  EXPECT_EQ(out[0], 2000);

  v.stopped = true;
  m.sync({v});
  EXPECT_EQ(m.channelCount(), 0u);
  m.render(out.data(), 1);
  EXPECT_EQ(out[0], 0);

  eng::Voice w = v;
  w.id = 8;
  w.stopped = false;
  m.sync({w});
  EXPECT_EQ(m.channelCount(), 1u);
  m.sync({});
  EXPECT_EQ(m.channelCount(), 0u);
}

}  // namespace
}  // namespace sdlfront
