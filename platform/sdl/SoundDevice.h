#pragma once
// The sound card: an SDL audio device (stereo 16-bit at 44100 Hz) whose callback pulls from our
// Mixer. A machine without one (no card, no server, a driver that refuses) tells the engine to
// go on silent; the model's timing does not change, so nothing else notices.
#include <SDL.h>

#include "platform/sdl/Mixer.h"

namespace eng {
class Audio;
class Log;
}  // namespace eng

namespace sdlfront {

class SoundDevice {
public:
  static constexpr int kRate = 44100;

  SoundDevice(eng::Audio& audio, eng::Log& log);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  bool isOpen() const { return device_ != 0; }
  // After each frame: the device's channels follow the model's voices.
  void sync(const eng::Audio& audio);
  // Background: the device stops pulling, so nothing plays while no frames run.
  void setPaused(bool paused);

private:
  static void callback(void* self, Uint8* stream, int bytes);

  Mixer mixer_{kRate};
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace sdlfront
