#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sdlfront {

constexpr int kBlock = 256;


namespace {

// One block of output; the device thread must not allocate, so blocks live on the stack.
void mixBlock(std::vector<Channel>& channels, int16_t* out, int frames, int outputRate) {
  // Float accumulation: several loud voices may sum past 16 bits before the clamp.
  float acc[kBlock] = {};
  for (Channel& c : channels) {
    if (c.done || c.paused || !c.samples || c.samples->empty() || c.gain <= 0.f) continue;
    const std::vector<int16_t>& s = *c.samples;
    const double n = double(s.size());
    const double step = std::fabs(double(c.pitch)) * double(c.sampleRate) / double(outputRate);
    if (step <= 0) continue;  // a pitch of 0 holds the sound where it is
    for (int f = 0; f < frames; ++f) {
      if (c.cursor >= n) {
        if (!c.loop) break;
        c.cursor = std::fmod(c.cursor, n);
      }
      const size_t i = size_t(c.cursor);
      const float t = float(c.cursor - double(i));
      // The neighbour past the end is the start again for a loop, silence otherwise.
      const float next = i + 1 < s.size() ? float(s[i + 1]) : (c.loop ? float(s[0]) : 0.f);
      acc[f] += (float(s[i]) + (next - float(s[i])) * t) * c.gain;
      c.cursor += step;
    }
    if (!c.loop && c.cursor >= n) c.done = true;
  }
  for (int f = 0; f < frames; ++f) {
    const auto v = int16_t(std::clamp(std::lround(acc[f]), -32768L, 32767L));
    out[2 * f] = v;
    out[2 * f + 1] = v;
  }
}

}  // namespace

void mixChannels(std::vector<Channel>& channels, int16_t* out, int frames, int outputRate) {
  for (int done = 0; done < frames; done += kBlock)
    mixBlock(channels, out + 2 * done, std::min(kBlock, frames - done), outputRate);
}

Samples Mixer::samplesOf(const eng::ClipHandle& clip) {
  Copy& c = copies_[clip.get()];
  if (!c.samples || c.data != clip->samples.data() || c.size != clip->samples.size()) {
    c.clip = clip;
    c.data = clip->samples.data();
    c.size = clip->samples.size();
    c.samples = std::make_shared<const std::vector<int16_t>>(clip->samples);
  }
  return c.samples;
}

void Mixer::sync(const std::vector<eng::Voice>& voices) {
  // Sample copies are made here, outside the lock, so the device never waits on a large copy.
  struct Wanted {
    const eng::Voice* voice;
    Samples samples;
  };
  std::vector<Wanted> wanted;
  wanted.reserve(voices.size());
  for (const eng::Voice& v : voices)
    if (!v.stopped && v.clip && !v.clip->samples.empty()) wanted.push_back({&v, samplesOf(v.clip)});

  std::lock_guard lock(mutex_);
  std::erase_if(channels_, [&](const Channel& c) {
    return std::none_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.voice->id == c.voice; });
  });
  for (const Wanted& w : wanted) {
    const eng::Voice& v = *w.voice;
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.voice == v.id; });
    if (it == channels_.end()) {
      Channel c;
      c.voice = v.id;
      c.samples = w.samples;
      c.sampleRate = v.clip->sampleRate > 0 ? v.clip->sampleRate : 44100;
      c.cursor = std::max(0.0, v.position) * c.sampleRate;
      channels_.push_back(std::move(c));
      it = channels_.end() - 1;
    }
    it->gain = v.gain;
    it->pitch = v.pitch;
    it->loop = v.loop;
    it->paused = v.paused;
  }
}

void Mixer::render(int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  mixChannels(channels_, out, frames, outputRate_);
}

size_t Mixer::channelCount() {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

}  // namespace sdlfront
