#pragma once
// Art rasterised ahead, on worker threads, many drawings at once.
//
// A start-up with nothing on disk rasterised every drawing of the first frame one after the other
// inside that frame; the two backdrops alone were most of it. What a frame will ask for is known
// before it is drawn (the painter can walk it without drawing: Painter::artFor), so it is handed
// out here at once, the largest first, to as many workers as the machine has cores to spare. The
// sprite cache then takes each from here instead of making it, waiting only for the ones not
// finished yet: the frame waits for its longest drawing rather than for the sum of them. Each is
// exactly what the cache would have made itself (the same rasteriser at the same size), read from
// the disk cache when it is there and written to it when it was not.
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/sdl/ArtCache.h"

namespace sdlfront {

// One vector drawing at one size: what a sprite cache would hand the rasteriser.
struct ArtRequest {
  std::string name;
  std::string text;  // the file's text
  int w = 0, h = 0;
};

// The rasteriser both the workers and the sprite cache use, so pixels made ahead are the very
// pixels the cache would make. Safe on any thread; null on failure (IMG_GetError says why).
SDL_Surface* rasteriseSvg(const std::string& text, int w, int h);

class ArtAhead {
public:
  // Starts rasterising at once; `workers` 0: one fewer than the machine's cores, at least one.
  ArtAhead(std::vector<ArtRequest> wanted, ArtCache disk, unsigned workers = 0);
  // Workers finish the drawing they are on and start no other; pixels nobody took are freed.
  ~ArtAhead();
  ArtAhead(const ArtAhead&) = delete;
  ArtAhead& operator=(const ArtAhead&) = delete;

  struct Taken {
    SDL_Surface* pixels = nullptr;  // the caller's to free; null when not asked for or it failed
    bool unsaved = false;           // rasterised, but the disk cache could not keep it
  };
  // The drawing `name` of this text at w x h, once, waiting for it if a worker is still on it.
  Taken take(const std::string& name, const std::string& text, int w, int h);

  size_t asked() const { return jobs_.size(); }

private:
  struct Job {
    ArtRequest request;
    SDL_Surface* pixels = nullptr;
    bool done = false, taken = false, unsaved = false;
  };
  void work();

  ArtCache disk_;
  std::vector<Job> jobs_;
  std::map<std::tuple<std::string, int, int>, size_t> index_;
  std::mutex mutex_;
  std::condition_variable finished_;
  size_t next_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace sdlfront
