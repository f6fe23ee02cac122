#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Frame times are sums of 1/60: a clip that ends exactly on a frame has ended in that frame.
constexpr double kEps = 1e-9;

const AudioSource* sourceOf(Id id) {
  if (!id) return nullptr;
  World* w = World::current();
  const Component* c = w ? w->resolveComponent(id) : nullptr;
  return c ? componentAs<AudioSource>(c) : nullptr;
}

}  // namespace

Audio* Audio::current_ = nullptr;

Audio::Audio() { current_ = this; }

Audio::~Audio() {
  // The worker finishes the clip it is on and goes; what it had not reached is never made.
  if (maker_) {
    maker_->stop = true;
    maker_->worker.join();
  }
  if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Clips

const std::shared_ptr<AudioClip>& Audio::entry(std::string_view name) {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  auto c = std::make_shared<AudioClip>();
  c->name = std::string(name);
  clips_.push_back(std::move(c));
  return clips_.back();
}

ClipHandle Audio::clip(std::string_view name) { return entry(name); }

ClipHandle Audio::registerClip(std::string_view name, double seconds) {
  const std::shared_ptr<AudioClip>& c = entry(name);
  c->length = std::max(0.0, seconds);
  c->registered = true;
  c->pending = false;
  c->revision = ++revision_;
  return c;
}

ClipHandle Audio::registerClip(std::string_view name, std::vector<int16_t> samples, int sampleRate) {
  const double seconds = sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0;
  ClipHandle c = registerClip(name, seconds);
  auto& mutableClip = const_cast<AudioClip&>(*c);  // the registry owns its clips; handles only read
  mutableClip.samples = std::move(samples);
  mutableClip.sampleRate = sampleRate;
  return c;
}

ClipHandle Audio::registerClip(std::string_view name, size_t sampleCount, int sampleRate, SampleMaker make) {
  // Timed by the length it will have, made now or later alike, so is-playing answers the same
  // whether a device ever asks for the samples or not.
  registerClip(name, sampleRate > 0 ? double(sampleCount) / sampleRate : 0.0);
  const std::shared_ptr<AudioClip>& c = entry(name);
  c->samples.clear();
  c->sampleRate = sampleRate;
  if (!make) return c;
  if (!deferSamples) {
    deliver(*c, make());
    return c;
  }
  c->pending = true;
  deferred_.push_back({c, c->revision, std::move(make), {}});
  if (listening_) startBatch();  // registered after a device opened: its turn comes too
  return c;
}

void Audio::makeSamples() {
  listening_ = true;
  startBatch();
}

void Audio::startBatch() {
  if (deferred_.empty()) return;
  if (maker_) {
    // One worker at a time; clips registered while it runs go once it is done (see update()).
    if (maker_->left > 0) return;
    maker_->worker.join();
    collectMade();
    maker_.reset();
  }
  maker_ = std::make_unique<Maker>();
  maker_->jobs = std::move(deferred_);
  deferred_.clear();
  maker_->left = maker_->jobs.size();
  Maker* m = maker_.get();
  maker_->worker = std::thread([m] {
    for (Job& job : m->jobs) {
      if (m->stop) break;
      job.made = job.make();
      std::lock_guard lock(m->lock);
      m->done.push_back(std::move(job));
      --m->left;
    }
  });
}

void Audio::finishSamples() {
  makeSamples();
  while (maker_) {
    maker_->worker.join();
    collectMade();
    maker_.reset();
    startBatch();
  }
}

void Audio::deliver(AudioClip& c, std::vector<int16_t> samples) {
  const size_t expected = size_t(std::llround(c.length * c.sampleRate));
  if (samples.size() != expected && Engine::exists())
    // The clip keeps its registered length: the game's timing must not depend on a device.
    Engine::get().log.line("config fault: sound clip \"" + c.name + "\" was registered with " +
                           std::to_string(expected) + " samples but made " + std::to_string(samples.size()) +
                           "; register it with the length its maker makes");
  c.samples = std::move(samples);
  c.pending = false;
}

void Audio::collectMade() {
  if (!maker_) return;
  std::vector<Job> done;
  {
    std::lock_guard lock(maker_->lock);
    done.swap(maker_->done);
  }
  for (Job& job : done)
    if (job.clip->revision == job.revision) deliver(*job.clip, std::move(job.made));
}

void Audio::warnUnregistered(const AudioClip& c) {
  if (c.registered || std::find(warned_.begin(), warned_.end(), c.name) != warned_.end()) return;
  warned_.push_back(c.name);
  if (Engine::exists())
    Engine::get().log.line("config fault: sound clip \"" + c.name +
                           "\" was played but never registered, so it is silence of no length; register it "
                           "with its length in the sound catalogue");
}

// ---------------------------------------------------------------------------------------------
// Voices

Voice& Audio::add(Id source, ClipHandle c, bool main, float scale, double now) {
  warnUnregistered(*c);
  Voice v;
  v.id = nextId_++;
  v.clip = std::move(c);
  v.source = source;
  v.main = main;
  v.scale = std::max(0.f, scale);
  v.startTime = now;
  v.lastTime = now;
  refresh(v, sourceOf(v.source));
  voices_.push_back(std::move(v));
  return voices_.back();
}

void Audio::playMain(Id source, ClipHandle c, double now) {
  for (Voice& v : voices_)
    if (v.source == source && v.main) v.stopped = true;
  add(source, std::move(c), true, 1, now);
}

void Audio::playOneShot(Id source, ClipHandle c, float volumeScale, double now) {
  add(source, std::move(c), false, volumeScale, now);
}

void Audio::playOneShot(ClipHandle c, float volumeScale, double now) {
  if (c) add({}, std::move(c), false, volumeScale, now);
}

void Audio::stopSource(Id source) {
  if (!source) return;
  for (Voice& v : voices_)
    if (v.source == source) v.stopped = true;
}

void Audio::holdSource(Id source, bool held, double now) {
  for (Voice& v : voices_) {
    if (v.source != source || v.stopped || v.held == held) continue;
    v.position = positionAt(v, now);
    v.lastTime = now;
    v.held = held;
    v.paused = v.held || pause;
  }
}

double Audio::positionAt(const Voice& v, double now) const {
  const double len = v.clip->length;
  if (v.held || pause) return v.position;
  const double p = v.position + (now - v.lastTime) * std::fabs(v.pitch);
  if (len <= 0) return 0;
  return v.loop ? std::fmod(p, len) : std::min(p, len);
}

bool Audio::finishedAt(const Voice& v, double now) const {
  const double len = v.clip->length;
  if (len <= 0) return true;
  if (v.loop) return false;
  const double elapsed = v.held || pause ? 0 : (now - v.lastTime) * std::fabs(v.pitch);
  return v.position + elapsed + kEps >= len;
}

bool Audio::isPlaying(Id source, double now) const {
  for (const Voice& v : voices_)
    if (v.source == source && !v.stopped && !v.held && !finishedAt(v, now)) return true;
  return false;
}

double Audio::mainTime(Id source, double now) const {
  for (const Voice& v : voices_)
    if (v.source == source && v.main && !v.stopped) return positionAt(v, now);
  return 0;
}

void Audio::refresh(Voice& v, const AudioSource* s) {
  const float listener = std::clamp(volume, 0.f, 1.f);
  if (s) {
    v.gain = s->gain(listener) * v.scale;
    v.pitch = s->pitch;
    v.loop = v.main && s->loop;
  } else {
    v.gain = listener * v.scale;
    v.pitch = 1;
    v.loop = false;
  }
  v.paused = v.held || pause;
}

void Audio::update(double unscaledTime) {
  collectMade();
  if (listening_ && !deferred_.empty()) startBatch();
  // A stop is listed for exactly one frame, so a device that only reads flags still sees it.
  std::erase_if(voices_, [](const Voice& v) { return v.stopped && v.reported; });
  for (Voice& v : voices_) {
    const AudioSource* source = sourceOf(v.source);
    if (!v.stopped && v.source && !source) v.stopped = true;  // its source was destroyed
    if (!v.stopped && finishedAt(v, unscaledTime)) {
      v.position = v.clip->length;
      v.stopped = true;
    }
    if (v.stopped) {
      v.reported = true;
      continue;
    }
    // Advance at the pitch it has been playing at, then take this frame's settings.
    v.position = positionAt(v, unscaledTime);
    v.lastTime = unscaledTime;
    refresh(v, source);
  }
}

// ---------------------------------------------------------------------------------------------
// Device

void Audio::reportNoDevice() {
  if (silent_) return;
  silent_ = true;
  if (Engine::exists()) Engine::get().log.line("sound: no audio device, running silent");
}

}  // namespace eng
