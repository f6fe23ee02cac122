#pragma once
// Rasterised art kept on disk between runs, so a start-up copies pixels instead of rasterising
// every vector drawing its first frame shows.
//
// An entry is the exact pixels the rasteriser made for one file at one size: a small header and
// the RGBA rows, named after the sprite, the size and a hash of everything the pixels depend on
// (the file's text, the size, the rasteriser's version and this format's). A changed drawing or a
// new size therefore looks for a different name and never meets a stale picture; entries nobody
// asks for again are left to the budget, which keeps the newest. Entries are written to a
// temporary file and renamed into place, so a run that dies mid-write leaves nothing half written,
// and a file that does not read back whole is ignored and rasterised afresh.
//
// Beside it may stand a folder of entries made when the game was built, for the usual window
// sizes (PrebuildArt.cmake): read exactly like the cache's own, after them, and never written or
// trimmed, so a first start finds its first screens already rasterised.
//
// The cache is an optimisation only: a folder that cannot be made or written leaves the game
// drawing exactly as it would without it, with one line in the log.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {
class Log;
}

namespace sdlfront {

class ArtCache {
public:
  // An empty folder: no cache at all. `prebuilt`, when given, is only read.
  ArtCache(std::filesystem::path folder, eng::Log& log, std::filesystem::path prebuilt = {});

  bool enabled() const { return !folder_.empty(); }
  // The cached pixels of `name` rasterised from `text` at w x h, or nothing. The caller frees it.
  SDL_Surface* load(std::string_view name, std::string_view text, int w, int h) const;
  // Keeps the pixels of a rasterisation for the next run.
  void store(std::string_view name, std::string_view text, SDL_Surface* pixels);
  // The same without a word in the log, for worker threads (load is safe there too): false when
  // the entry could not be written, which the owner reports with reportUnwritable.
  bool write(std::string_view name, std::string_view text, SDL_Surface* pixels) const;
  // One line in the log, the first time only.
  void reportUnwritable();
  // Drops the oldest entries while the folder holds more than `budgetBytes`; run once a run.
  void trim(uintmax_t budgetBytes) const;

  std::filesystem::path entryPath(std::string_view name, std::string_view text, int w, int h) const;
  // The same entry's name in another folder.
  static std::filesystem::path entryPath(const std::filesystem::path& folder, std::string_view name,
                                         std::string_view text, int w, int h);

private:
  std::filesystem::path folder_;
  std::filesystem::path prebuilt_;
  eng::Log* log_;
  bool warned_ = false;
};

// TAMBLOR_ART_CACHE when set (empty: no cache), else art-cache/ beside the executable, where a
// build tree keeps it.
std::filesystem::path defaultArtCacheFolder();
// TAMBLOR_ART_PREBUILT when set (empty: none), else art-prebuilt/ beside the executable.
std::filesystem::path defaultPrebuiltArtFolder();

}  // namespace sdlfront
