#pragma once
// Sprites as textures: the art catalogue names a vector file under assets/, and this cache
// rasterises it at the size it is drawn.
//
// Vector art scaled as a bitmap blurs when it grows and shimmers when it shrinks, so each sprite
// is rasterised per size bucket: buckets are 25% apart, a texture is made at the top of the
// bucket the drawn size falls in, and a sprite drawn larger gets a fresh rasterisation instead
// of a stretched one; repeating tiles may ask for their exact size instead. Textures unused for a
// while go first when the cache passes its budget.
// A sprite drawn in part (the pieces of a shattered one) asks for the size its whole art would be
// drawn at and copies its part out of that texture: rasterised at the part's own size, the whole
// picture would be squeezed into it, and each piece would cost a rasterisation of its own.
// File texts are read once; bitmap files (png) are loaded once at their own size. With a disk
// cache (ArtCache.h), a rasterisation made in an earlier run is copied back instead of made again;
// one made ahead on a worker (ArtAhead.h) is taken from there.
//
// A sprite that is not in the catalogue, or whose file cannot be read, draws nothing and says so
// once in the log: a placeholder box would hide the fault in a screenshot that looks plausible.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sdl/ArtAhead.h"
#include "platform/sdl/ArtCache.h"

namespace eng {
class Log;
class SpriteCatalogue;
struct SpriteInfo;
}  // namespace eng

namespace sdlfront {

// TAMBLOR_ASSETS, else the first assets/ folder found walking up from the executable, else ./assets.
std::filesystem::path findAssets();

struct Texture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  // Every pixel fully covered: drawn untinted-alpha it may be copied instead of blended.
  bool opaque = false;
  // Rasterised at an exact size (backdrops, tiles): the pixels as uploaded, ARGB8888 rows of w, so
  // a picture composed of several of them can be kept up to date without reading textures back.
  std::shared_ptr<const std::vector<Uint32>> pixels;

  // The texels of a part given as fractions of the art from its bottom left (u0, v0, u1, v1),
  // rows counted from the top as SDL does. Edges are rounded alike for neighbouring parts, so
  // parts that tile the art tile the texture; a part never shrinks to nothing.
  SDL_Rect part(float u0, float v0, float u1, float v1) const;
};

class SpriteCache {
public:
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path assets, eng::Log& log);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite's texture for drawing at about this many pixels; empty when there is none.
  // `exact` rasterises at exactly the size given, for tiles that repeat many times at one size,
  // where a copy at the texture's own size is several times faster than a scaled one.
  // `bakedTint` multiplies a tint into the texture's own pixels, for one that stays the same frame
  // after frame: a software renderer blends an untinted texture several times faster than it
  // modulates one. Draw such a texture untinted.
  const Texture* get(const eng::SpriteCatalogue& catalogue, std::string_view name, float pixelsW, float pixelsH,
                     bool exact = false, const SDL_Color* bakedTint = nullptr);
  // Once per frame, after drawing: evicts what went unused while over budget.
  void endFrame();
  // Rasterisations are kept in (and taken from) this folder across runs; empty: none are. Those
  // the build made (`prebuilt`) are taken too.
  void keepOnDisk(std::filesystem::path folder, std::filesystem::path prebuilt = {}) {
    disk_ = ArtCache(std::move(folder), log_, std::move(prebuilt));
  }
  const ArtCache& disk() const { return disk_; }
  // Rasterisations this cache lacks are taken from `ahead` before any is made here.
  void takeAheadFrom(std::shared_ptr<ArtAhead> ahead) { ahead_ = std::move(ahead); }
  // While set, get() makes nothing and gives nothing: each vector drawing it lacks is noted in
  // `misses` instead (once per drawing and size), for rasterising ahead.
  void noteMissesIn(std::vector<ArtRequest>* misses) { misses_ = misses; }

  size_t bytes() const { return bytes_; }
  size_t budget = size_t(192) << 20;

private:
  struct Entry {
    Texture tex;
    uint64_t lastUsed = 0;
  };
  // Name, bucket, and the tint baked into the pixels (kUntinted for none).
  using Key = std::tuple<std::string, int, uint32_t>;
  static constexpr uint32_t kUntinted = 0xffffffffu;
  struct Source {
    std::string text;    // the SVG file's text, rasterised at each bucket
    bool bitmap = false; // not SVG: one texture at the file's size (bucket 0)
    bool failed = false;
  };
  const Source* source(const std::string& name, const eng::SpriteInfo& info);
  // `keep`, when given, receives a copy of the pixels as uploaded.
  SDL_Texture* upload(SDL_Surface* surface, std::shared_ptr<const std::vector<Uint32>>* keep = nullptr);
  void warnOnce(const std::string& key, const std::string& line);

  SDL_Renderer* renderer_;
  std::filesystem::path assets_;
  eng::Log& log_;
  int maxTexture_ = 4096;
  uint64_t frame_ = 1;
  size_t bytes_ = 0;
  std::map<std::string, Source, std::less<>> sources_;
  std::map<Key, Entry, std::less<>> textures_;
  std::set<std::string, std::less<>> warned_;
  ArtCache disk_{{}, log_};
  std::shared_ptr<ArtAhead> ahead_;
  std::vector<ArtRequest>* misses_ = nullptr;
};

}  // namespace sdlfront
