#include "platform/sdl/SoundDevice.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace sdlfront {

SoundDevice::SoundDevice(eng::Audio& audio, eng::Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.line(std::string("sound: no audio subsystem (") + SDL_GetError() + "); playing silent");
    audio.reportNoDevice();
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: short enough for a slice to sound with its frame
  want.callback = &SoundDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the card wants, so the mixer always speaks one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log.line(std::string("sound: cannot open an audio device (") + SDL_GetError() + "); playing silent");
    audio.reportNoDevice();
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::sync(const eng::Audio& audio) {
  if (device_) mixer_.sync(audio.voices());
}

void SoundDevice::setPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SoundDevice::callback(void* self, Uint8* stream, int bytes) {
  static_cast<SoundDevice*>(self)->mixer_.render(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace sdlfront
