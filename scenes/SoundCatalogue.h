#pragma once
// The game's sounds, made in code rather than shipped as files: short effects, the bee's loop and
// the music loop, each mono 16-bit at 44100 Hz, registered with the sound model by the names the
// scenes play them by.
//
// Each is registered with its length and its maker, not its samples: making them all is most of
// a start-up, so the model makes them when a device listens (on a worker, first sounds first) or,
// without deferral, at once. Clips are timed by their lengths either way.
//
// Everything is synthesised from a fixed seed, so a build always makes the same samples. Effects
// peak near -3 dBFS and the music lower, leaving room for a few voices at once under the mixer's
// own gain; clips that loop (the bee, the music) wrap without a step at the seam.
namespace eng {
class Audio;
}

namespace scenes {

void registerSounds(eng::Audio& audio);

}  // namespace scenes
