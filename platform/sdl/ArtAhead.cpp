#include "platform/sdl/ArtAhead.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

namespace sdlfront {

SDL_Surface* rasteriseSvg(const std::string& text, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return surface;
}

ArtAhead::ArtAhead(std::vector<ArtRequest> wanted, ArtCache disk, unsigned workers) : disk_(std::move(disk)) {
  // Largest first: the backdrops are the longest jobs, and started last they would finish last.
  std::stable_sort(wanted.begin(), wanted.end(),
                   [](const ArtRequest& a, const ArtRequest& b) { return int64_t(a.w) * a.h > int64_t(b.w) * b.h; });
  for (ArtRequest& r : wanted) {
    if (index_.count({r.name, r.w, r.h})) continue;
    index_[{r.name, r.w, r.h}] = jobs_.size();
    jobs_.push_back({std::move(r)});
  }
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency() - 1);
  workers = unsigned(std::min<size_t>(workers, jobs_.size()));
  try {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads than hoped still finish every job; none at all leaves each to its taker.
  }
}

ArtAhead::~ArtAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& t : workers_) t.join();
  for (Job& j : jobs_)
    if (!j.taken) SDL_FreeSurface(j.pixels);
}

void ArtAhead::work() {
  for (;;) {
    size_t i = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_ || next_ >= jobs_.size()) return;
      i = next_++;
    }
    // The request is read only by this worker until `done` is set under the lock.
    const ArtRequest& r = jobs_[i].request;
    bool unsaved = false;
    SDL_Surface* pixels = disk_.load(r.name, r.text, r.w, r.h);
    if (!pixels && (pixels = rasteriseSvg(r.text, r.w, r.h)) && pixels->w == r.w && pixels->h == r.h)
      unsaved = !disk_.write(r.name, r.text, pixels);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_[i].pixels = pixels;
      jobs_[i].unsaved = unsaved;
      jobs_[i].done = true;
    }
    finished_.notify_all();
  }
}

ArtAhead::Taken ArtAhead::take(const std::string& name, const std::string& text, int w, int h) {
  const auto it = index_.find({name, w, h});
  if (it == index_.end() || workers_.empty()) return {};
  Job& j = jobs_[it->second];
  std::unique_lock<std::mutex> lock(mutex_);
  // A file changed since it was asked for is the caller's to rasterise afresh.
  if (j.taken || j.request.text != text) return {};
  finished_.wait(lock, [&] { return j.done; });
  j.taken = true;
  return {j.pixels, j.unsaved};
}

}  // namespace sdlfront
