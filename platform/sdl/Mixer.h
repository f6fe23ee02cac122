#pragma once
// Our own small mixer: the engine's voices (engine/audio/Audio.h) become channels that the audio
// device's callback mixes into interleaved stereo 16-bit.
//
// The engine keeps the truth about what plays; the mixer only mirrors it. Once a frame the main
// thread calls sync() with the model's voices: a new id opens a channel at the voice's place in
// its clip, `stopped` or a voice that is gone closes it, and gain, pitch, loop and pause follow
// the model. The callback runs on the device's thread, so both sides meet under one lock, and the
// callback reads only sample buffers the mixer owns: a clip registered again while it plays cannot
// pull its samples away from under the device.
//
// Channels advance by |pitch| x clip rate / output rate source samples per output frame, with
// linear interpolation between neighbours; a looping channel wraps, another ends silent. The sum
// of all channels is clamped to 16 bits.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"

namespace sdlfront {

using Samples = std::shared_ptr<const std::vector<int16_t>>;

struct Channel {
  uint64_t voice = 0;  // the engine's voice id
  Samples samples;     // mono
  int sampleRate = 44100;
  double cursor = 0;   // in source samples
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  bool done = false;   // played to its end; kept until the model lets the voice go
};

// Adds `frames` stereo frames of every channel into `out` (which it first clears), clamped to
// 16 bits; advances cursors and marks channels that ran out.
void mixChannels(std::vector<Channel>& channels, int16_t* out, int frames, int outputRate);

class Mixer {
public:
  explicit Mixer(int outputRate = 44100) : outputRate_(outputRate) {}

  // Main thread, once a frame.
  void sync(const std::vector<eng::Voice>& voices);
  // Device thread.
  void render(int16_t* out, int frames);

  size_t channelCount();

private:
  Samples samplesOf(const eng::ClipHandle& clip);

  int outputRate_;
  std::mutex mutex_;
  std::vector<Channel> channels_;
  // Copies of the clips' samples, by clip; replaced when a clip's samples change.
  struct Copy {
    eng::ClipHandle clip;  // keeps the key's address from being reused
    const int16_t* data = nullptr;
    size_t size = 0;
    Samples samples;
  };
  std::map<const eng::AudioClip*, Copy> copies_;
};

}  // namespace sdlfront
