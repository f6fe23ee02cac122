// The sound card going away in the middle of play (unplugged headphones, a sound server that
// dies): the game goes on, silent, with the sound model's timing unchanged.
//
// SDL's disk driver is the card here: it writes what it plays to a file at the pace of real
// sound, and a write that fails loses it the device, as a vanished card does. The file is
// allowed to grow to a fixed size (RLIMIT_FSIZE, with SIGXFSZ ignored so the failed write is just
// a failed write), so the device plays for about a third of a second and then vanishes while
// frames run. That takes real time, which no frame counting can stand in for.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "platform/sdl/SoundDevice.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kDeviceBytes = 64 * 1024;  // about 0.37 s of stereo 16-bit sound at 44100 Hz

// A file size limit for the test's own duration: every other file the test writes is small.
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old;
    now.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
};

std::vector<int16_t> tone(double seconds) {
  std::vector<int16_t> s(size_t(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t((i / 50) % 2 ? 6000 : -6000);
  return s;
}

TEST(SoundDeviceLoss, TheGamePlaysOnSilentWithTheSameTiming) {
  const fs::path file = fs::path(testing::TempDir()) / ("device-" + std::to_string(getpid()) + ".raw");
  fs::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  FileSizeLimit limit(kDeviceBytes);

  // SDL tells of a lost device through its event queue: proof that it was lost, not just quiet.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  eng::Log log;
  eng::Audio audio;
  {
    sdlfront::SoundDevice device(audio, log);
    ASSERT_TRUE(device.isOpen()) << "the disk driver did not open: " << SDL_GetError();
    ASSERT_FALSE(audio.silent());
    const eng::Id music{1, 1};
    audio.playMain(music, audio.registerClip("music", tone(0.5), 44100), 0);

    // Frames at 60 a second of real time, as the window's loop paces them, for 1.5 s: the device
    // is gone after the first third of it.
    const Uint64 start = SDL_GetTicks64();
    double now = 0;
    int frames = 0;
    bool lostWhilePlaying = false;
    eng::Id late{2, 1};
    bool latePlayed = false;
    while (now < 1.5) {
      now = double(SDL_GetTicks64() - start) / 1000.0;
      audio.update(now);
      device.sync(audio);
      ++frames;
      bool gone = false;
      SDL_Event e;
      while (SDL_PollEvent(&e)) gone = gone || (e.type == SDL_AUDIODEVICEREMOVED && e.adevice.iscapture == 0);
      if (gone) {
        EXPECT_FALSE(latePlayed) << "the device was lost twice";
        EXPECT_GT(now, 0.2) << "the device was lost before it played";
        // A sound started after the device went away plays in the model as any other does.
        lostWhilePlaying = audio.isPlaying(music, now);
        audio.playMain(late, audio.clip("music"), now);
        latePlayed = true;
        EXPECT_TRUE(audio.isPlaying(late, now));
        EXPECT_NEAR(audio.mainTime(late, now + 0.25), 0.25, 1e-9);
      }
      SDL_Delay(16);
    }
    ASSERT_TRUE(latePlayed) << "the device was never lost; its file holds " << fs::file_size(file) << " bytes";
    EXPECT_TRUE(lostWhilePlaying || now > 0.5) << "the device went away while music played";
    EXPECT_GT(frames, 60) << "frames stopped with the sound card";
    EXPECT_FALSE(audio.isPlaying(late, now)) << "the late sound ended on time, silent";
    EXPECT_EQ(fs::file_size(file), kDeviceBytes) << "nothing more reached the lost device";
  }  // closing a lost device returns, and frees what it held
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::remove(file);
}

}  // namespace
