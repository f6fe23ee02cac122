#pragma once
// Sound as a model that a device mirrors.
//
// The engine never makes a sound. It keeps the list of live voices (one per play and per
// one-shot) with everything a mixer needs: which clip, the gain with every volume already
// applied, pitch, loop, where in the clip it is, paused, stopped. A front end (SDL mixer,
// OpenAL, or nothing at all) reads voices() after each frame and makes its channels match:
// a new id starts a channel, `stopped` ends it, the rest are updates. It needs no knowledge of
// the game, and a device that cannot be opened leaves the model running exactly as before.
//
// Timing is the model's, not the device's: a voice's place in its clip advances with unscaled
// time times |pitch|, so a sound is not slowed by the time scale, and is-playing answers the
// same headless and windowed. A pitch of 0 holds a sound where it is.
//
// Clips are names with a length. The catalogue (scene data, or the front end when it loads
// sounds) registers them; a handle taken before registration sees the length once it is known.
//
// Samples the game makes in code are dear (most of a start-up), and only a device listens to
// them. A clip may therefore come with a maker and its length: with `deferSamples` set the model
// keeps the maker, times the clip by its length alone, and makes the samples on a worker once a
// device asks (makeSamples()); they reach the clip on the main thread, in update(), so a device
// never sees them half written. A run without a device never makes them at all.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class AudioSource;

struct AudioClip {
  std::string name;
  double length = 0;  // seconds at pitch 1
  bool registered = false;
  // Mono 16-bit samples, when the game supplies the sound itself; a device mixes these.
  std::vector<int16_t> samples;
  int sampleRate = 44100;
  // Its maker has not delivered yet: the clip is timed, but a device has nothing to mix.
  bool pending = false;
  uint64_t revision = 0;  // bookkeeping: made samples belong to the registration that asked
};
using ClipHandle = std::shared_ptr<const AudioClip>;
// Makes a clip's samples; runs on a worker when samples are deferred, so it touches nothing shared.
using SampleMaker = std::function<std::vector<int16_t>()>;

struct Voice {
  uint64_t id = 0;  // never reused
  ClipHandle clip;
  float gain = 1;  // source volume × mute × one-shot scale × (listener volume unless ignored)
  float pitch = 1;
  bool loop = false;
  bool paused = false;   // by its source or by the listener
  bool stopped = false;  // finished or stopped: listed for the one frame that reports it
  double startTime = 0;  // unscaled seconds
  double position = 0;   // seconds into the clip as of the last update

  // Bookkeeping of the model; a device has no use for these.
  Id source;            // the AudioSource that plays it; empty for a sourceless one-shot
  bool main = false;    // the source's clip, as opposed to one of its one-shots
  float scale = 1;      // a one-shot's volume scale
  double lastTime = 0;  // unscaled time at which `position` was true
  bool held = false;    // paused by its source
  bool reported = false;
};

class Audio {
public:
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The live sound model, or none once the engine has been torn down.
  static Audio* current() { return current_; }

  float volume = 1.f;  // the listener's (global) volume, 0..1
  bool pause = false;  // the listener's pause: every voice holds its place
  // Set before clips are registered: made clips wait for makeSamples(). Left off, they are made at
  // registration, which is what a tool or test that reads the samples wants.
  bool deferSamples = false;

  // --- clips ---
  ClipHandle registerClip(std::string_view name, double seconds);
  // A clip with its own samples; its length follows from them.
  ClipHandle registerClip(std::string_view name, std::vector<int16_t> samples, int sampleRate);
  // A clip of `sampleCount` samples that `make` makes, now or (deferred) when a device asks.
  ClipHandle registerClip(std::string_view name, size_t sampleCount, int sampleRate, SampleMaker make);
  ClipHandle clip(std::string_view name);
  const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }

  // --- voices (AudioSource calls these with the frame's unscaled time) ---
  void playMain(Id source, ClipHandle clip, double now);
  void playOneShot(Id source, ClipHandle clip, float volumeScale, double now);
  // A one-shot that belongs to no source: only the listener volume applies.
  void playOneShot(ClipHandle clip, float volumeScale, double now);
  void stopSource(Id source);
  void holdSource(Id source, bool held, double now);
  bool isPlaying(Id source, double now) const;
  double mainTime(Id source, double now) const;  // seconds into the source's clip; 0 when none

  // Called by Engine::tick once a frame, before drawing: finished voices are marked stopped,
  // positions and gains are brought up to date, and voices reported stopped last frame go.
  void update(double unscaledTime);
  const std::vector<Voice>& voices() const { return voices_; }

  // --- device (the front end) ---
  // The device could not be opened: the game goes on silent.
  void reportNoDevice();
  bool silent() const { return silent_; }
  // A device is listening: deferred clips are made on a worker, in the order they were registered,
  // and handed over by update(). Asking again does nothing.
  void makeSamples();
  // Waits until every deferred clip is made and hands them over (tools and tests).
  void finishSamples();

private:
  Voice& add(Id source, ClipHandle clip, bool main, float scale, double now);
  double positionAt(const Voice& v, double now) const;
  bool finishedAt(const Voice& v, double now) const;
  void refresh(Voice& v, const AudioSource* source);  // source: the voice's, found by the caller
  void warnUnregistered(const AudioClip& c);
  const std::shared_ptr<AudioClip>& entry(std::string_view name);
  void startBatch();
  void deliver(AudioClip& clip, std::vector<int16_t> samples);
  void collectMade();

  struct Job {
    std::shared_ptr<AudioClip> clip;
    uint64_t revision;  // the clip's registration it was asked for; a later one wins
    SampleMaker make;
    std::vector<int16_t> made;
  };
  // The worker's side: jobs it owns until it is done, results handed across under the lock.
  struct Maker {
    std::vector<Job> jobs;
    std::mutex lock;
    std::vector<Job> done;
    std::atomic<bool> stop{false};
    std::atomic<size_t> left{0};
    std::thread worker;
  };

  static Audio* current_;
  std::vector<Job> deferred_;
  std::unique_ptr<Maker> maker_;
  uint64_t revision_ = 0;
  bool listening_ = false;  // makeSamples() was asked for
  std::vector<std::shared_ptr<AudioClip>> clips_;
  std::vector<Voice> voices_;
  std::vector<std::string> warned_;
  uint64_t nextId_ = 1;
  bool silent_ = false;
};

}  // namespace eng
