#include "scenes/SoundCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"

namespace scenes {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr float kEffectPeakDb = -3.f;
// The music sits under the effects: a cut must stay audible over a busy bar.
constexpr float kMusicPeakDb = -9.f;

using Buffer = std::vector<float>;

size_t samples(double seconds) { return size_t(std::lround(seconds * kRate)); }
double seconds(size_t n) { return double(n) / kRate; }
double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// Start-up makes about half a minute of audio with many partials per sample; a table with linear
// interpolation is far cheaper than std::sin and clean to well below what 16 bits can show.
class SineTable {
public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[size_t(i)] = float(std::sin(2.0 * kPi * i / kSize));
  }
  // One period per unit of `turns`.
  float operator()(double turns) const {
    const double x = (turns - std::floor(turns)) * kSize;
    const int i = std::min(int(x), kSize - 1);
    const float frac = float(x - i);
    return table_[size_t(i)] + (table_[size_t(i) + 1] - table_[size_t(i)]) * frac;
  }
  // The same for a phase the caller keeps in [0, 1): the inner loop of every note.
  float wrapped(float phase) const {
    const float x = phase * kSize;
    const int i = std::min(int(x), kSize - 1);
    return table_[size_t(i)] + (table_[size_t(i) + 1] - table_[size_t(i)]) * (x - float(i));
  }

private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
  static const SineTable table;
  return table;
}

// Noise has its own fixed seed: the engine's generator belongs to play, and the sounds must be
// the same on every start whatever seed the run was given.
class Noise {
public:
  explicit Noise(uint32_t seed) : s_(seed) {}
  float operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(s_) * (2.f / 4294967296.f) - 1.f;
  }

private:
  uint32_t s_;
};

// A state-variable filter in its trapezoidal form: it stays stable while the cutoff sweeps fast,
// which the swish and the explosions do. The cutoff is set every few samples, not every one: the
// tangent is the dearest thing in it.
class Svf {
public:
  struct Out {
    float low, band, high;
  };
  void set(float cutoffHz, float q) {
    g_ = std::tan(float(kPi) * std::min(cutoffHz, 0.45f * kRate) / kRate);
    k_ = 1.f / q;
    a1_ = 1.f / (1.f + g_ * (g_ + k_));
  }
  Out operator()(float x) {
    const float a2 = g_ * a1_;
    const float a3 = g_ * a2;
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

private:
  float g_ = 0, k_ = 1, a1_ = 1;
  float ic1_ = 0, ic2_ = 0;
};
constexpr size_t kFilterStep = 16;

class OnePole {
public:
  explicit OnePole(float cutoffHz) : a_(1.f - std::exp(-2.f * float(kPi) * cutoffHz / kRate)) {}
  float low(float x) { return y_ += a_ * (x - y_); }
  float high(float x) { return x - low(x); }

private:
  float a_;
  float y_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Notes

struct Partial {
  float ratio, amp;
};

// A voice's colour: the partials that are whole multiples of the pitch are baked into one cycle of
// a wave table, so a note costs one lookup a sample however rich it is; the rest (bells) run as
// oscillators of their own.
class Timbre {
public:
  Timbre(std::initializer_list<Partial> partials)
      : Timbre(std::span<const Partial>(partials.begin(), partials.size())) {}
  explicit Timbre(std::span<const Partial> partials) {
    const SineTable& s = sine();
    for (const Partial& p : partials) {
      if (p.ratio != std::floor(p.ratio)) {
        extra_.push_back(p);
        continue;
      }
      for (int i = 0; i <= kSize; ++i) cycle_[size_t(i)] += p.amp * s(double(p.ratio) * i / kSize);
    }
  }
  float cycle(float phase) const {
    const float x = phase * kSize;
    const int i = std::min(int(x), kSize - 1);
    return cycle_[size_t(i)] + (cycle_[size_t(i) + 1] - cycle_[size_t(i)]) * (x - float(i));
  }
  std::span<const Partial> extra() const { return extra_; }

private:
  static constexpr int kSize = 2048;
  std::array<float, kSize + 1> cycle_{};
  std::vector<Partial> extra_;
};

// Plucked lead, round bass, brass for fanfares and bosses, a bell for rewards, a soft square.
const Timbre& lead() {
  static const Timbre t{{1, 1}, {2, 0.4f}, {3, 0.18f}, {4, 0.08f}};
  return t;
}
const Timbre& bass() {
  static const Timbre t{{1, 1}, {2, 0.35f}, {3, 0.12f}};
  return t;
}
const Timbre& pad() {
  static const Timbre t{{1, 1}, {2, 0.2f}};
  return t;
}
const Timbre& brass() {
  static const Timbre t{{1, 1}, {2, 0.6f}, {3, 0.45f}, {4, 0.3f}, {5, 0.18f}, {6, 0.1f}, {7, 0.06f}};
  return t;
}
const Timbre& bell() {
  static const Timbre t{{1, 1}, {2, 0.45f}, {3, 0.2f}, {4.2f, 0.12f}, {2.005f, 0.25f}};
  return t;
}
const Timbre& square() {
  static const Timbre t{{1, 1}, {3, 0.33f}, {5, 0.2f}, {7, 0.12f}};
  return t;
}
const Timbre& pure() {
  static const Timbre t{{1, 1}};
  return t;
}

struct Note {
  size_t start = 0, len = 0;  // samples
  double freq = 440;
  double glideTo = 0;  // Hz reached at the end of the note, exponentially; 0 holds the pitch
  float amp = 1;
  double attack = 0.005, release = 0.03;  // seconds; every note fades in and out, so none clicks
  double decay = 0;                       // seconds to fall by a factor e; 0 sustains
  double vibRate = 0, vibDepth = 0;       // Hz, fraction of the pitch
};

// Adds a note; with `wrap` its tail runs on past the end into the start, as a loop plays it.
void play(Buffer& b, const Note& n, const Timbre& timbre, bool wrap = false) {
  const SineTable& s = sine();
  constexpr size_t kMaxExtra = 4;
  std::array<float, kMaxExtra> extraPhase{};
  const std::span<const Partial> extra = timbre.extra().first(std::min(kMaxExtra, timbre.extra().size()));
  const double glide = n.glideTo > 0 ? std::pow(n.glideTo / n.freq, 1.0 / double(n.len)) : 1.0;
  const float fall = n.decay > 0 ? float(std::exp(-1.0 / (n.decay * kRate))) : 1.f;
  const size_t attack = std::max<size_t>(1, samples(n.attack));
  const size_t release = std::max<size_t>(1, samples(n.release));
  const float vibStep = float(n.vibRate / kRate);
  const size_t len = wrap ? std::min(n.len, b.size()) : std::min(n.len, b.size() - std::min(b.size(), n.start));
  double pitchStep = n.freq / kRate;  // cycles a sample
  float level = n.amp, phase = 0, vibPhase = 0;
  // the note is written in stretches that do not cross the end of the buffer
  for (size_t i = 0; i < len;) {
    const size_t at = (n.start + i) % b.size();
    float* out = b.data() + at;
    const size_t stretch = std::min(len - i, b.size() - at);
    for (size_t j = 0; j < stretch; ++j, ++i) {
      float env = level;
      if (i < attack) env *= float(i) / float(attack);
      if (n.len - i < release) env *= float(n.len - i) / float(release);
      float step = float(pitchStep);
      if (n.vibDepth > 0) {
        step *= 1.f + float(n.vibDepth) * s.wrapped(vibPhase);
        vibPhase += vibStep;
        if (vibPhase >= 1.f) vibPhase -= 1.f;
      }
      float v = timbre.cycle(phase);
      phase += step;
      if (phase >= 1.f) phase -= 1.f;
      for (size_t k = 0; k < extra.size(); ++k) {
        v += extra[k].amp * s.wrapped(extraPhase[k]);
        extraPhase[k] += step * extra[k].ratio;
        if (extraPhase[k] >= 1.f) extraPhase[k] -= float(int(extraPhase[k]));
      }
      out[j] += env * v;
      pitchStep *= glide;
      level *= fall;
    }
  }
}

Note note(double start, double length, double freq, float amp) {
  Note n;
  n.start = samples(start);
  n.len = samples(length);
  n.freq = freq;
  n.amp = amp;
  return n;
}

// A falling sine with a falling pitch: the body of every thud, kick and boom.
void boom(Buffer& b, size_t start, double length, double fromHz, double toHz, double pitchTau, double ampTau, float amp,
          bool wrap = false) {
  const SineTable& s = sine();
  const size_t n = samples(length);
  const double pitchFall = std::exp(-1.0 / (pitchTau * kRate));
  const float ampFall = float(std::exp(-1.0 / (ampTau * kRate)));
  double sweep = fromHz - toHz, phase = 0;
  float level = amp;
  for (size_t i = 0; i < n; ++i) {
    size_t at = start + i;
    if (at >= b.size()) {
      if (!wrap) break;
      at %= b.size();
    }
    b[at] += level * std::min(1.f, float(i) / 40.f) * s.wrapped(float(phase));
    phase += (toHz + sweep) / kRate;
    if (phase >= 1.0) phase -= 1.0;
    sweep *= pitchFall;
    level *= ampFall;
  }
}

// Filtered noise with its cutoff and level falling: explosions, splashes, swishes.
void burst(Buffer& b, size_t start, double length, Noise& noise, float fromHz, float toHz, double cutoffTau,
           double ampTau, float amp, float q = 0.7f, bool band = false) {
  Svf f;
  const size_t n = samples(length);
  const size_t attack = samples(0.003);
  const float ampFall = float(std::exp(-1.0 / (ampTau * kRate)));
  float level = amp;
  for (size_t i = 0; i < n && start + i < b.size(); ++i) {
    if (i % kFilterStep == 0) f.set(toHz + (fromHz - toHz) * float(std::exp(-seconds(i) / cutoffTau)), q);
    const Svf::Out o = f(noise());
    const float env = i < attack ? level * float(i) / float(attack) : level;
    b[start + i] += env * (band ? o.band : o.low);
    level *= ampFall;
  }
}

// The shape of tanh, to within a few per cent, for a fraction of its cost: saturation runs over
// every sample of a long effect, and start-up pays for it.
float saturate(float x) {
  if (std::abs(x) >= 3.f) return x > 0 ? 1.f : -1.f;
  return x * (27.f + x * x) / (27.f + 9.f * x * x);
}

// Peak-normalised 16-bit samples. One-shots get a few milliseconds of fade at both ends so that a
// clip cut short or started mid-mix never clicks; loops keep their ends as they are.
std::vector<int16_t> finish(Buffer b, float peakDb, bool fadeEnds) {
  if (fadeEnds) {
    const size_t in = std::min(b.size(), samples(0.002)), out = std::min(b.size(), samples(0.008));
    for (size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / float(out);
  }
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::abs(v));
  const float gain = peak > 0 ? std::pow(10.f, peakDb / 20.f) * 32767.f / peak : 0.f;
  std::vector<int16_t> pcm(b.size());
  for (size_t i = 0; i < b.size(); ++i) pcm[i] = int16_t(std::lrint(b[i] * gain));
  return pcm;
}

// ---------------------------------------------------------------------------------------------
// The boss's voice
//
// A voice is a buzz rich in harmonics shaped by the resonances of a throat and mouth, the
// formants: those, far more than the pitch, make a sound read as someone saying "ha" or "oof".
// Three band-passes over one buzz are enough for a cartoon, and cost three filters a sample. The
// boss is bigger than a person, so its formants sit a little below ours.

struct Formant {
  float hz, q, amp;
  friend bool operator==(const Formant&, const Formant&) = default;
};
using Vowel = std::array<Formant, 3>;
constexpr Vowel kAh = {{{650, 3, 1}, {1050, 6, 0.6f}, {2400, 8, 0.25f}}};
// the taunt's vowel: darker, with more edge up top
constexpr Vowel kAw = {{{560, 3, 1}, {880, 6, 0.6f}, {2200, 7, 0.35f}}};
constexpr Vowel kUh = {{{600, 3, 1}, {1150, 6, 0.5f}, {2400, 8, 0.2f}}};
constexpr Vowel kOo = {{{330, 3, 1}, {800, 6, 0.35f}, {2200, 8, 0.1f}}};

// The folds' buzz: every harmonic, falling off as a sawtooth's do, which is near what the folds'
// pulses and the open mouth make together. Baked into one cycle, so its partials cost nothing.
const Timbre& folds() {
  static const Timbre t = [] {
    std::array<Partial, 40> p{};
    for (size_t k = 0; k < p.size(); ++k) p[k] = {float(k + 1), 1.f / float(k + 1)};
    return Timbre(p);
  }();
  return t;
}

// One voiced note of the buzz, with `growl` of it an octave down in step with it: the period
// doubling that gives a big throat its rasp.
void voice(Buffer& source, Note v, float growl) {
  play(source, v, folds());
  if (growl <= 0) return;
  v.freq /= 2;
  v.glideTo /= 2;
  v.amp *= growl;
  play(source, v, folds());
}

// Shapes the buzz in `source` through the mouth, moving from one vowel to the other over the clip.
void mouth(Buffer& b, const Buffer& source, const Vowel& from, const Vowel& to) {
  std::array<Svf, 3> f;
  std::array<float, 3> gain{};
  const bool moves = from != to;
  for (size_t i = 0; i < source.size() && i < b.size(); ++i) {
    if (i == 0 || (moves && i % kFilterStep == 0)) {
      const float x = float(i) / float(source.size());
      for (size_t k = 0; k < f.size(); ++k) {
        const float q = from[k].q + (to[k].q - from[k].q) * x;
        f[k].set(from[k].hz + (to[k].hz - from[k].hz) * x, q);
        gain[k] = (from[k].amp + (to[k].amp - from[k].amp) * x) / q;  // a band-pass peaks at its q
      }
    }
    float v = 0;
    for (size_t k = 0; k < f.size(); ++k) v += gain[k] * f[k](source[i]).band;
    b[i] += v;
  }
}

// One "ha": a breath (the h) running into a vowel whose pitch starts on the note and falls.
struct Syllable {
  double start, length;  // of the voiced part; the breath comes just before it
  double note;           // MIDI
  double fall;           // semitones
  float amp;
};

// white noise against a buzz whose harmonics fall as 1/k: this much makes an h about as loud as a
// whispered vowel, a little under the voiced one
constexpr float kBreath = 2.5f;

Buffer laugh(size_t length, std::span<const Syllable> syllables, const Vowel& vowel, float growl, uint32_t seed) {
  Buffer source(length);
  Noise noise(seed);
  for (const Syllable& s : syllables) {
    Note v = note(s.start, s.length, midiHz(s.note), s.amp);
    v.glideTo = midiHz(s.note - s.fall);
    v.attack = 0.012;
    v.release = 0.05;
    v.decay = s.length * 0.7;
    v.vibRate = 7;
    v.vibDepth = 0.01;
    voice(source, v, growl);
    // noise through the same mouth is what an h is: a whispered vowel
    const size_t onset = samples(s.start), from = onset - std::min(onset, samples(0.035));
    for (size_t i = from; i < std::min(source.size(), onset + samples(0.05)); ++i) {
      const float env =
          i < onset ? float(i - from) / float(onset - from) : float(std::exp(-seconds(i - onset) / 0.015));
      source[i] += kBreath * s.amp * env * noise();
    }
  }
  Buffer b(source.size());
  mouth(b, source, vowel, vowel);
  return b;
}

// "Ha-ha-ha-haa", mocking, each lower than the last: C A G E.
constexpr Syllable kMock[] = {
    {0.03, 0.13, 60, 2, 1.f},
    {0.22, 0.13, 57, 2, 0.95f},
    {0.41, 0.13, 55, 2, 0.9f},
    {0.60, 0.26, 52, 4, 0.85f},
};
Buffer bossLaugh1(size_t n) { return laugh(n, kMock, kAh, 0, 131); }

// The taunt: an octave and more below, slower, rasping, the last "haa" sagging from A to E.
constexpr Syllable kTaunt[] = {
    {0.04, 0.15, 52, 2, 1.f},   {0.25, 0.15, 50, 2, 0.95f}, {0.46, 0.15, 48, 2, 0.9f},
    {0.67, 0.15, 47, 2, 0.85f}, {0.90, 0.36, 45, 7, 0.9f},
};
Buffer bossLaugh2(size_t n) { return laugh(n, kTaunt, kAw, 0.6f, 137); }

// "Oof": a grunt that falls in pitch and closes from "uh" to "oo", a breath of f after it. It
// plays several times a second while the knife rests on the boss, so it is short and dark and
// dies fast: nothing in it to grate as it repeats.
Buffer bossHurt(size_t n) {
  Buffer source(n);
  Note v = note(0, 0.19, midiHz(52), 1.f);  // E down to A
  v.glideTo = midiHz(45);
  v.attack = 0.006;
  v.decay = 0.06;
  v.release = 0.06;
  voice(source, v, 0.3f);
  Buffer b(source.size());
  mouth(b, source, kUh, kOo);
  Noise noise(139);
  OnePole hiss(2500);
  for (size_t i = samples(0.12); i < b.size(); ++i) {
    const double t = seconds(i) - 0.12;
    b[i] += 0.06f * float(std::min(1.0, t / 0.02) * std::exp(-t / 0.05)) * hiss.high(noise());
  }
  return b;
}

// ---------------------------------------------------------------------------------------------
// Effects

// A swish: the blade passes through a band of noise that sweeps down, loudest just after the
// start. Variants differ in length, sweep and ring so repeated cuts do not sound like one sample.
struct Swish {
  double length, sweepTau, top, bottom, ringHz;
  uint32_t seed;
};
constexpr Swish kSwishes[] = {
    {0.22, 0.05, 6000, 1200, 2600, 11},
    {0.19, 0.04, 7000, 1500, 3000, 12},
    {0.26, 0.06, 5200, 1000, 2300, 13},
};

Buffer cut(size_t length, const Swish& w) {
  Buffer b(length);
  Noise noise(w.seed);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    if (i % kFilterStep == 0) f.set(float(w.bottom + w.top * std::exp(-t / w.sweepTau)), 1.4f);
    const float env = float(std::min(1.0, t / 0.025) * std::exp(-t / 0.06));
    b[i] = env * f(noise()).band;
  }
  Note ring = note(0.0, w.length * 0.7, w.ringHz, 0.05f);
  ring.glideTo = w.ringHz * 0.85;
  ring.decay = 0.04;
  play(b, ring, pure());
  return b;
}
Buffer cut0(size_t n) { return cut(n, kSwishes[0]); }
Buffer cut1(size_t n) { return cut(n, kSwishes[1]); }
Buffer cut2(size_t n) { return cut(n, kSwishes[2]); }

Buffer splash(size_t n) {
  Buffer b(n);
  Noise noise(23);
  burst(b, 0, 0.5, noise, 3200, 300, 0.09, 0.07, 1.f);
  // droplets: short sines whose pitch rises, the sound of juice landing
  const double at[] = {0.02, 0.05, 0.09, 0.14, 0.2, 0.27, 0.33};
  for (size_t k = 0; k < std::size(at); ++k) {
    const double f = 520 + 600 * (0.5 + 0.5 * noise());
    Note drop = note(at[k], 0.05, f, 0.35f * float(std::exp(-at[k] / 0.2)));
    drop.glideTo = f * 2.2;
    drop.decay = 0.02;
    drop.attack = 0.002;
    play(b, drop, pure());
  }
  return b;
}

Buffer pop(size_t length) {
  Buffer b(length);
  Note n = note(0, 0.09, 300, 1.f);
  n.glideTo = 1100;
  n.decay = 0.025;
  n.attack = 0.001;
  play(b, n, pad());
  Noise noise(5);
  for (size_t i = 0; i < samples(0.002); ++i) b[i] += 0.3f * noise();
  return b;
}

Buffer glass(size_t n) {
  Buffer b(n);
  // a glass rings at partials that are not harmonics; two touches, the second softer
  static const Timbre clink{{1, 1}, {2.32f, 0.6f}, {4.25f, 0.35f}, {6.63f, 0.2f}};
  for (auto [start, f, amp] : {std::tuple{0.0, 1800.0, 1.f}, std::tuple{0.09, 2050.0, 0.55f}}) {
    Note n = note(start, 0.7, f, amp);
    n.decay = 0.16;
    n.attack = 0.001;
    n.release = 0.1;
    play(b, n, clink);
  }
  return b;
}

Buffer praise(size_t n) {
  Buffer b(n);
  const double notes[] = {72, 76, 79, 84};  // C E G C
  for (size_t k = 0; k < std::size(notes); ++k) {
    const bool last = k + 1 == std::size(notes);
    Note n = note(0.08 * double(k), last ? 0.55 : 0.3, midiHz(notes[k]), last ? 0.9f : 0.7f);
    n.decay = last ? 0.35 : 0.15;
    n.release = 0.08;
    play(b, n, bell());
  }
  return b;
}

Buffer hit(size_t n) {
  Buffer b(n);
  // phone speakers carry little below 200 Hz: the knock on top is what most players hear
  boom(b, 0, 0.3, 220, 70, 0.04, 0.08, 1.f);
  Noise noise(31);
  burst(b, 0, 0.12, noise, 1400, 400, 0.03, 0.035, 1.2f, 1.2f, true);
  return b;
}

Buffer bomb(size_t n) {
  Buffer b(n);
  Noise noise(41);
  burst(b, 0, 1.4, noise, 5000, 200, 0.15, 0.35, 1.2f);
  boom(b, 0, 1.2, 90, 30, 0.1, 0.3, 0.9f);
  // crackle: sparse sharp ticks in the first half second
  for (size_t i = 0; i < samples(0.6); ++i)
    if (noise() > 0.996f) b[i] += 0.6f * noise();
  for (float& v : b) v = std::tanh(1.6f * v);  // a little saturation gives the blast its weight
  return b;
}

Buffer heart(size_t n) {
  Buffer b(n);
  const double notes[] = {84, 88, 91, 96, 100};  // rising C major to the top
  for (size_t k = 0; k < std::size(notes); ++k) {
    Note n = note(0.05 * double(k), 0.35, midiHz(notes[k]), 0.6f);
    n.decay = 0.12;
    n.release = 0.08;
    play(b, n, bell());
  }
  Note sweep = note(0, 0.35, 600, 0.25f);
  sweep.glideTo = 1400;
  sweep.attack = 0.03;
  sweep.release = 0.15;
  play(b, sweep, pure());
  return b;
}

// A loop of exactly half a second: every rate in it (the buzz, its wobble, the wing beat) makes
// a whole number of cycles in that time, so the last sample leads straight into the first.
Buffer bee(size_t n) {
  Buffer b(n);
  const SineTable& s = sine();
  constexpr double kBuzz = 220, kWobble = 12, kWobbleDepth = 0.03, kWings = 30;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    // the phase is integrated by hand so that it is exact at the seam; starting half a cycle in puts
    // the seam on the smooth part of the buzz's wave, not on its edge
    const double phase =
        0.5 + kBuzz * t - kBuzz * kWobbleDepth / (2 * kPi * kWobble) * (std::cos(2 * kPi * kWobble * t) - 1);
    float v = 0;
    for (int k = 1; k <= 10; ++k) v += s(phase * k) / float(k) * (k > 4 ? 0.6f : 1.f);
    b[i] = v * (0.75f + 0.25f * s(kWings * t));
  }
  return b;
}

// The bee is swatted: its buzz drops and slows, then a soft splat.
Buffer beeDeath(size_t n) {
  Buffer b(n);
  Note fall = note(0, 0.55, 240, 0.6f);
  fall.glideTo = 70;
  fall.vibRate = 18;
  fall.vibDepth = 0.06;
  fall.release = 0.1;
  play(b, fall, brass());
  Noise noise(71);
  burst(b, samples(0.5), 0.2, noise, 1800, 300, 0.04, 0.04, 0.8f);
  return b;
}

// Seamless noise: a loop rendered a little long, its overrun blended into its start with equal
// power, so the sample after the last is the one the noise would have made anyway.
void closeLoop(Buffer& b, size_t length) {
  const size_t overlap = b.size() - length;
  for (size_t i = 0; i < overlap; ++i) {
    const float x = float(i) / float(overlap);
    b[i] = b[i] * std::sqrt(x) + b[length + i] * std::sqrt(1.f - x);
  }
  b.resize(length);
}

// The spinning knife's hum: air through a band of noise, swelling with each turn of the blade. A
// loop of 0.6 s in which the swell makes three whole turns.
Buffer knifeSpin(size_t length) {
  Buffer b(length + samples(0.05));
  Noise noise(83);
  Svf f;
  f.set(900, 1.5f);
  OnePole soft(2500);
  const SineTable& s = sine();
  for (size_t i = 0; i < b.size(); ++i) {
    const float swell = 0.55f + 0.45f * s(5.0 * seconds(i));
    b[i] = swell * soft.low(f(noise()).band);
  }
  closeLoop(b, length);
  return b;
}

// Power taken: a square voice sliding up in steps, with a bell on top.
Buffer powerup(size_t n) {
  Buffer b(n);
  const double steps[] = {60, 64, 67, 72, 76, 79};
  for (size_t k = 0; k < std::size(steps); ++k) {
    Note n = note(0.06 * double(k), 0.1, midiHz(steps[k]), 0.35f);
    n.glideTo = midiHz(steps[k] + 2);
    n.release = 0.02;
    play(b, n, square());
  }
  Note top = note(0.36, 0.24, midiHz(84), 0.5f);
  top.decay = 0.1;
  top.release = 0.1;
  play(b, top, bell());
  return b;
}

Buffer click(size_t n) {
  Buffer b(n);
  Noise noise(3);
  const SineTable& s = sine();
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = seconds(i);
    b[i] = float(std::exp(-t / 0.006)) * s(1800 * t) + 0.3f * float(std::exp(-t / 0.002)) * noise();
  }
  return b;
}

Buffer coins(size_t n) {
  Buffer b(n);
  for (auto [start, amp] : {std::pair{0.0, 1.f}, std::pair{0.12, 0.5f}}) {
    Note first = note(start, 0.07, midiHz(83), amp);  // B then E, the sound of a coin
    first.release = 0.01;
    play(b, first, square());
    Note second = note(start + 0.07, 0.4, midiHz(88), amp);
    second.decay = 0.15;
    second.release = 0.1;
    play(b, second, square());
  }
  return b;
}

Buffer bossArrive(size_t n) {
  Buffer b(n);
  for (double n : {45.0, 52.0, 57.0, 60.0}) {  // A minor, low, sinking a semitone as it comes
    Note v = note(0, 1.8, midiHz(n), 0.3f);
    v.glideTo = midiHz(n - 1);
    v.attack = 0.25;
    v.release = 0.5;
    v.vibRate = 6;
    v.vibDepth = 0.006;
    play(b, v, brass());
  }
  boom(b, 0, 0.8, 110, 35, 0.08, 0.25, 1.f);
  boom(b, samples(0.9), 0.8, 110, 35, 0.08, 0.25, 0.8f);
  return b;
}

// Metal on rind: the blade rings at the inharmonic partials of a bar over the thud of the fruit.
// A boss takes several hits a second, so there are three that differ in ring and thud; the second
// and third ring on G and D, in the music's key.
struct Clank {
  double hz;
  std::array<Partial, 2> partials;  // above the fundamental
  double ringDecay;
  double thudFrom, thudTo;  // Hz
  uint32_t seed;
};
constexpr Clank kClanks[] = {
    {340, {{{2.39f, 0.7f}, {3.97f, 0.4f}}}, 0.06, 220, 90, 53},
    {392, {{{2.76f, 0.55f}, {5.40f, 0.3f}}}, 0.045, 250, 105, 54},
    {293.66, {{{2.14f, 0.65f}, {3.35f, 0.45f}}}, 0.07, 190, 75, 55},
};

Buffer bossHit(size_t length, const Clank& c) {
  Buffer b(length);
  const Timbre clank{{1, 1}, c.partials[0], c.partials[1]};
  Note n = note(0, 0.25, c.hz, 0.6f);
  n.decay = c.ringDecay;
  n.attack = 0.001;
  play(b, n, clank);
  boom(b, 0, 0.25, c.thudFrom, c.thudTo, 0.05, 0.07, 0.8f);
  Noise noise(c.seed);
  burst(b, 0, 0.08, noise, 4000, 1000, 0.02, 0.02, 0.5f);
  return b;
}
Buffer bossHit0(size_t n) { return bossHit(n, kClanks[0]); }
Buffer bossHit1(size_t n) { return bossHit(n, kClanks[1]); }
Buffer bossHit2(size_t n) { return bossHit(n, kClanks[2]); }

Buffer bossDie(size_t n) {
  Buffer b(n);
  Note wail = note(0, 1.7, 600, 0.5f);
  wail.glideTo = 60;
  wail.vibRate = 8;
  wail.vibDepth = 0.05;
  wail.release = 0.4;
  play(b, wail, brass());
  Noise noise(67);
  burst(b, samples(0.1), 1.9, noise, 4000, 150, 0.25, 0.45, 0.9f);
  for (double at : {0.0, 0.35, 0.7}) boom(b, samples(at), 0.9, 100, 30, 0.1, 0.3, 0.9f);
  for (float& v : b) v = std::tanh(1.3f * v);
  return b;
}

Buffer shoot(size_t length) {
  Buffer b(length);
  Note n = note(0, 0.18, 1400, 1.f);
  n.glideTo = 320;
  n.decay = 0.06;
  n.attack = 0.002;
  play(b, n, square());
  return b;
}

// The boss spits a blade: a wet "ptoo" off its lips, then the blade whooshing away, the beat of
// its spin quickening and its whistle rising as it goes.
Buffer bossShoot(size_t n) {
  Buffer b(n);
  Noise noise(101);
  // the p: a puff of air and the thump of the lips parting
  burst(b, 0, 0.03, noise, 2500, 500, 0.006, 0.006, 0.8f);
  boom(b, 0, 0.06, 190, 90, 0.01, 0.015, 0.4f);
  Buffer source(b.size());
  Note too = note(0.012, 0.09, midiHz(57), 0.7f);  // A up to E, pushed up as the cheeks empty
  too.glideTo = midiHz(64);
  too.attack = 0.004;
  too.decay = 0.05;
  voice(source, too, 0);
  mouth(b, source, kOo, kOo);
  // wet: spit droplets, whose pitch rises as they leave
  for (auto [at, hz] : {std::pair{0.025, 900.0}, std::pair{0.06, 1300.0}}) {
    Note drop = note(at, 0.04, hz, 0.3f);
    drop.glideTo = hz * 2;
    drop.decay = 0.015;
    drop.attack = 0.002;
    play(b, drop, pure());
  }
  Svf air;
  const SineTable& s = sine();
  const float fade = float(std::exp(-1.0 / (0.12 * kRate)));
  float level = 2.f;
  double spin = 0;
  for (size_t i = samples(0.03); i < b.size(); ++i, level *= fade) {
    const double t = seconds(i) - 0.03;
    if (i % kFilterStep == 0) air.set(float(500 * std::exp2(t / 0.09)), 1.8f);
    spin += (22 + 70 * t) / kRate;
    const float beat = 0.6f + 0.4f * s(spin);
    b[i] += std::min(1.f, float(t / 0.08)) * level * beat * air(noise()).band;
  }
  Note whistle = note(0.05, 0.28, midiHz(76), 0.06f);  // E up an octave
  whistle.glideTo = midiHz(88);
  whistle.attack = 0.04;
  whistle.release = 0.12;
  play(b, whistle, pure());
  return b;
}

// The boss bursts: a blast of noise over a deep boom, then the pieces, sharp crackles thinning out
// and a few chunks thudding down.
Buffer bossExplosion(size_t n) {
  Buffer b(n);
  Noise noise(113);
  burst(b, 0, 1.2, noise, 6500, 250, 0.18, 0.22, 1.2f);
  boom(b, 0, 1.2, 120, 55, 0.12, 0.26, 1.1f);    // settling on A
  boom(b, 0, 0.3, 330, 110, 0.025, 0.07, 0.6f);  // the knock a phone speaker can carry
  // each crackle is a spike ringing at a pitch of its own: bits of rind and seed, not one sample
  Svf ring;
  const size_t from = samples(0.05);
  const float thinning = float(std::exp(-1.0 / (0.45 * kRate))), fading = float(std::exp(-1.0 / (0.6 * kRate)));
  float chance = float(240 * std::exp(-seconds(from) / 0.45) / kRate);  // of a crackle in a sample
  float level = float(std::exp(-seconds(from) / 0.6));
  for (size_t i = from; i < b.size(); ++i, chance *= thinning, level *= fading) {
    float spark = 0;
    if (0.5f + 0.5f * noise() < chance) {
      ring.set(1800 + 1600 * (1 + noise()), 4);
      spark = noise() > 0 ? level : -level;
    }
    b[i] += 0.5f * spark + 3.f * ring(spark).band;
  }
  for (auto [at, amp] :
       {std::pair{0.42, 0.5f}, std::pair{0.58, 0.4f}, std::pair{0.77, 0.35f}, std::pair{0.93, 0.25f}}) {
    burst(b, samples(at), 0.07, noise, 900, 300, 0.01, 0.015, amp, 2.f, true);
    boom(b, samples(at), 0.08, 160, 80, 0.02, 0.025, amp * 0.6f);
  }
  for (float& v : b) v = saturate(1.5f * v);
  return b;
}

Buffer levelComplete(size_t n) {
  Buffer b(n);
  const double rise[] = {67, 72, 76, 79};  // G C E G, then the chord
  for (size_t k = 0; k < std::size(rise); ++k) {
    Note n = note(0.12 * double(k), 0.13, midiHz(rise[k]), 0.5f);
    n.release = 0.03;
    play(b, n, brass());
  }
  for (double n : {72.0, 76.0, 79.0, 84.0, 48.0}) {
    Note v = note(0.5, 1.4, midiHz(n), n < 60 ? 0.45f : 0.3f);
    v.attack = 0.01;
    v.decay = 1.2;
    v.release = 0.5;
    v.vibRate = 5;
    v.vibDepth = 0.004;
    play(b, v, brass());
  }
  return b;
}

Buffer levelFailed(size_t n) {
  Buffer b(n);
  const double fall[] = {67, 66, 65};  // G, F sharp, F, then a long E that droops
  for (size_t k = 0; k < std::size(fall); ++k) {
    Note n = note(0.3 * double(k), 0.3, midiHz(fall[k]), 0.5f);
    n.attack = 0.02;
    n.release = 0.05;
    play(b, n, brass());
  }
  Note last = note(0.9, 0.9, midiHz(64), 0.5f);
  last.glideTo = midiHz(63.3);
  last.attack = 0.02;
  last.release = 0.35;
  last.vibRate = 5;
  last.vibDepth = 0.015;
  play(b, last, brass());
  return b;
}

Buffer countdown(size_t length) {
  Buffer b(length);
  Note n = note(0, 0.2, 880, 1.f);
  n.attack = 0.003;
  n.release = 0.04;
  play(b, n, square());
  return b;
}

// ---------------------------------------------------------------------------------------------
// Music: eight bars of a bright pop loop in C, 140 beats a minute.

// 140 beats a minute is exactly 18900 samples a beat, so every bar lands on a whole sample and the
// loop's length is exact.
constexpr size_t kBeat = 18900;
constexpr size_t kEighth = kBeat / 2;
constexpr size_t kBar = kBeat * 4;
constexpr size_t kBars = 8;

struct Chord {
  int root;  // bass note
  std::array<int, 3> triad;
};
// C G Am F | C G F G: the last G leads back round to the first C.
constexpr Chord kChords[kBars] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
                                  {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}};
// One bar a row, one eighth a cell: a note, 0 for a rest, -1 to hold the note before.
constexpr int kMelody[kBars][8] = {
    {76, 79, 84, 79, 81, 79, 76, 0},  {74, 79, 83, 79, 81, 79, 74, 0}, {72, 76, 81, 76, 79, 76, 72, 76},
    {77, 81, 84, 81, 79, 77, 76, 74}, {76, 79, 84, 86, 88, 86, 84, 0}, {83, 81, 79, 81, 83, 86, 83, 0},
    {81, 84, 81, 77, 79, 81, 79, 77}, {79, -1, 74, -1, 79, 81, 83, 0},
};

// Kick on one and three, snare on two and four, hats on every eighth, the off-beat ones louder.
void drums(Buffer& b) {
  Noise noise(97);
  const SineTable& s = sine();
  const float snareNoiseFall = float(std::exp(-1.0 / (0.05 * kRate)));
  const float snareToneFall = float(std::exp(-1.0 / (0.03 * kRate)));
  const float hatFall = float(std::exp(-1.0 / (0.012 * kRate)));
  for (size_t beat = 0; beat < kBars * 4; ++beat) {
    const size_t at = beat * kBeat;
    if (beat % 2 == 0) {
      boom(b, at, 0.18, 160, 50, 0.03, 0.09, 0.7f, true);
    } else {
      OnePole hp(1500);
      float rattle = 0.45f, tone = 0.3f, phase = 0;
      for (size_t i = 0; i < samples(0.16); ++i) {
        b[(at + i) % b.size()] += rattle * hp.high(noise()) + tone * s.wrapped(phase);
        phase += 190.f / kRate;
        if (phase >= 1.f) phase -= 1.f;
        rattle *= snareNoiseFall;
        tone *= snareToneFall;
      }
    }
    for (size_t half = 0; half < 2; ++half) {
      OnePole hp(7000);
      float level = half ? 0.22f : 0.14f;
      for (size_t i = 0; i < samples(0.05); ++i) {
        b[(at + half * kEighth + i) % b.size()] += level * hp.high(noise());
        level *= hatFall;
      }
    }
  }
}

Buffer music(size_t n) {
  Buffer b(n);
  for (size_t bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    for (size_t e = 0; e < 8; ++e) {
      const size_t at = bar * kBar + e * kEighth;
      // bass bounces between the root and its octave
      Note low;
      low.start = at;
      low.len = kEighth * 9 / 10;
      low.freq = midiHz(c.root + (e % 2 ? 12 : 0));
      low.amp = 0.5f;
      low.decay = 0.25;
      play(b, low, bass(), true);
      // off-beat chord stabs
      if (e % 2 == 1)
        for (int n : c.triad) {
          Note stab;
          stab.start = at;
          stab.len = samples(0.12);
          stab.freq = midiHz(n);
          stab.amp = 0.1f;
          stab.release = 0.05;
          play(b, stab, pad(), true);
        }
    }
  }
  // the lead, with a soft echo three sixteenths behind that also wraps round the seam
  Buffer melody(b.size());
  for (size_t bar = 0; bar < kBars; ++bar)
    for (size_t e = 0; e < 8; ++e) {
      const int n = kMelody[bar][e];
      if (n <= 0) continue;
      size_t len = 1;
      while (e + len < 8 && kMelody[bar][e + len] == -1) ++len;
      Note v;
      v.start = bar * kBar + e * kEighth;
      v.len = len * kEighth - samples(0.01);
      v.freq = midiHz(n);
      v.amp = 0.32f;
      v.decay = 0.35;
      v.release = 0.04;
      play(melody, v, lead(), true);
    }
  const size_t echo = kEighth * 3 / 2;
  for (size_t i = 0; i < b.size(); ++i) b[i] += melody[i] + 0.25f * melody[(i + b.size() - echo) % b.size()];
  drums(b);
  return b;
}

}  // namespace

void registerSounds(eng::Audio& audio) {
  // Each sound's length is given here and only here: its maker fills the buffer it is handed, so
  // the model can time a clip whose samples no one has made yet.
  struct Sound {
    const char* name;
    size_t length;  // samples
    Buffer (*make)(size_t);
    float peakDb = kEffectPeakDb;
    bool oneShot = true;  // faded at both ends; loops keep theirs
  };
  const Sound sounds[] = {
      // the plain names are the first of a kind, for callers that want just one
      {"cut", samples(kSwishes[0].length), cut0},
      {"cut_0", samples(kSwishes[0].length), cut0},
      {"cut_1", samples(kSwishes[1].length), cut1},
      {"cut_2", samples(kSwishes[2].length), cut2},
      {"click", samples(0.035), click},
      {"music_loop", kBar * kBars, music, kMusicPeakDb, false},
      {"splash", samples(0.5), splash},
      {"pop", samples(0.09), pop},
      {"glass", samples(0.8), glass},
      {"praise", samples(0.8), praise},
      {"hit", samples(0.3), hit},
      {"bomb", samples(1.4), bomb},
      {"heart", samples(0.65), heart},
      {"bee", samples(0.5), bee, kEffectPeakDb, false},
      {"bee_buzz", samples(0.5), bee, kEffectPeakDb, false},
      {"bee_death", samples(0.7), beeDeath},
      {"knife_spin", samples(0.6), knifeSpin, kEffectPeakDb, false},
      {"coins", samples(0.6), coins},
      {"powerup", samples(0.6), powerup},
      {"level_complete", samples(1.9), levelComplete},
      {"level_failed", samples(1.8), levelFailed},
      {"countdown", samples(0.2), countdown},
      {"shoot", samples(0.18), shoot},
      // the bosses come last: no one meets one in the first minutes
      {"boss_arrive", samples(1.8), bossArrive},
      {"boss_hit", samples(0.25), bossHit0},
      {"boss_hit_1", samples(0.25), bossHit1},
      {"boss_hit_2", samples(0.25), bossHit2},
      {"boss_die", samples(2.0), bossDie},
      {"boss_laugh_1", samples(0.9), bossLaugh1},
      {"boss_laugh_2", samples(1.3), bossLaugh2},
      {"boss_hurt", samples(0.3), bossHurt},
      {"boss_shoot", samples(0.35), bossShoot},
      {"boss_explosion", samples(1.2), bossExplosion},
  };
  for (const Sound& s : sounds)
    audio.registerClip(s.name, s.length, kRate,
                       [s] { return finish(s.make(s.length), s.peakDb, s.oneShot); });
}

}  // namespace scenes
