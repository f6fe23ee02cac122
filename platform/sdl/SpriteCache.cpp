/*
 * Finds, makes and keeps the textures that sprites are drawn with. A request to get() goes from
 * catalogue entry to source file to a size bucket, which with the name and tint forms the key into
 * the texture map. On a miss, vector art comes from the ahead-of-time worker, the disk cache or
 * the rasteriser, in that order, and is then tinted and uploaded. endFrame() evicts by last use
 * and advances the counter that get() stamps on entries, so it has to run after the frame's
 * drawing.
 */
#include "platform/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteCatalogue.h"

namespace sdlfront {

namespace fs = std::filesystem;

fs::path findAssets() {
  if (const char* env = std::getenv("TAMBLOR_ASSETS"); env && *env) return env;
  if (char* base = SDL_GetBasePath()) {
    fs::path dir = base;
    SDL_free(base);
    std::error_code ec;
    // The build tree sits inside the source tree, so the executable finds the art wherever it was built.
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
      if (fs::is_directory(p / "assets", ec)) return p / "assets";
      // The root is its own parent, so without this the walk would never end.
      if (p == p.parent_path()) break;
    }
  }
  return "assets";
}

namespace {
constexpr double kBucketStep = 1.25;

// Multiplies every pixel by the tint, as the renderer's colour and alpha modulation would.
void bake(SDL_Surface*& s, SDL_Color tint) {
  // RGBA32 puts the bytes in r, g, b, a order in memory on any machine, which is what lets k[x &
  // 3] pick the factor.
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_FreeSurface(s);
    s = rgba;
  }
  const int k[4] = {tint.r, tint.g, tint.b, tint.a};
  for (int y = 0; y < s->h; ++y) {
    auto* p = static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w * 4; ++x) p[x] = Uint8(p[x] * k[x & 3] / 255);
  }
}

bool opaque(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return f->Amask == 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}
}  // namespace

SDL_Rect Texture::part(float u0, float v0, float u1, float v1) const {
  // v runs upwards and rows downwards, so the top row comes from v1. At w = 10, a part with u0 =
  // u1 = 1 gets x0 = min(10, 9) = 9 and x1 = max(10, 10) = 10, one texel wide.
  auto edge = [](float f, int n) { return std::clamp(int(std::lround(double(f) * n)), 0, n); };
  const int x0 = std::min(edge(u0, w), w - 1), y0 = std::min(edge(1.f - v1, h), h - 1);
  const int x1 = std::max(edge(u1, w), x0 + 1), y1 = std::max(edge(1.f - v0, h), y0 + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, fs::path assets, eng::Log& log)
    : renderer_(renderer), assets_(std::move(assets)), log_(log) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
    maxTexture_ = std::min({maxTexture_, info.max_texture_width, info.max_texture_height});
}

SpriteCache::~SpriteCache() {
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.tex.texture);
}

void SpriteCache::warnOnce(const std::string& key, const std::string& line) {
  // Once per run, not per cache: a headless run makes a fresh cache for each picture it draws.
  if (warned_.insert(key).second && !log_.contains(line)) log_.line(line);
}

const SpriteCache::Source* SpriteCache::source(const std::string& name, const eng::SpriteInfo& info) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second.failed ? nullptr : &it->second;
  // Entered before the file is read, so a failure is remembered and the disk is not asked again on
  // every draw.
  Source& s = sources_[name];
  const fs::path path = assets_ / info.file;
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  s.bitmap = ext != ".svg";
  if (!s.bitmap) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    s.text = text.str();
  }
  if ((!s.bitmap && s.text.empty()) || (s.bitmap && !fs::is_regular_file(path))) {
    s.failed = true;
    warnOnce(name, "sprite \"" + name + "\": cannot read " + path.string() +
                       "; it draws nothing until the file exists (art catalogue entry \"" + info.file + "\")");
    return nullptr;
  }
  return &s;
}

SDL_Texture* SpriteCache::upload(SDL_Surface* surface, std::shared_ptr<const std::vector<Uint32>>* keep) {
  SDL_Surface* native = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (keep && native) {
    auto px = std::make_shared<std::vector<Uint32>>(size_t(native->w) * size_t(native->h));
    for (int y = 0; y < native->h; ++y)
      std::memcpy(px->data() + size_t(y) * size_t(native->w), static_cast<const Uint8*>(native->pixels) + y * native->pitch,
                  size_t(native->w) * 4);
    *keep = std::move(px);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, native ? native : surface);
  if (native) SDL_FreeSurface(native);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

// The pointer leads into the map's own node, so further calls leave it valid; it lasts until
// endFrame() evicts the entry, which cannot happen in the frame that asked for it.
const Texture* SpriteCache::get(const eng::SpriteCatalogue& catalogue, std::string_view nameView, float pixelsW,
                                float pixelsH, bool exact, const SDL_Color* bakedTint) {
  const std::string name(nameView);
  const eng::SpriteInfo* info = catalogue.find(name);
  if (!info) {
    warnOnce(name, "sprite \"" + name +
                       "\" is not in the art catalogue; it draws nothing until the catalogue names its file");
    return nullptr;
  }
  const Source* src = source(name, *info);
  if (!src) return nullptr;

  int bucket = 0;
  int w = 0, h = 0;
  if (!src->bitmap && exact) {
    w = std::clamp(int(std::lround(pixelsW)), 1, maxTexture_);
    h = std::clamp(int(std::lround(pixelsH)), 1, maxTexture_);
    // h stays below 8192 because maxTexture_ is at most 4096, so no two sizes share a number: 64 x
    // 32 gives -1 - (64 * 8192 + 32) = -524321.
    bucket = -1 - (w * 8192 + h);  // apart from the buckets, which count up from 1
  } else if (!src->bitmap) {
    // Rasterise at the art's own proportions, large enough to cover the drawn width and height.
    const float aw = info->size.x > 0 ? info->size.x : std::max(pixelsW, 1.f);
    const float ah = info->size.y > 0 ? info->size.y : std::max(pixelsH, 1.f);
    const double scale = std::max({double(pixelsW) / aw, double(pixelsH) / ah, 1e-6});
    const double longest = std::max(1.0, scale * std::max(aw, ah));
    // Art of 50 x 100 drawn at that size has longest = 100; log(100) / log(1.25) is about 20.6, so
    // it falls in bucket 21, whose top is 1.25^21, about 108.4, and the texture is 54 x 108. The
    // 1e-9 keeps a size exactly on a bucket's top from slipping into the next.
    bucket = int(std::ceil(std::log(longest) / std::log(kBucketStep) - 1e-9));
    // Bucket 0 belongs to bitmaps.
    bucket = std::max(bucket, 1);
    const double top = std::min(std::pow(kBucketStep, bucket), double(maxTexture_));
    const double k = top / std::max(aw, ah);
    w = std::max(1, int(std::lround(aw * k)));
    h = std::max(1, int(std::lround(ah * k)));
  }

  // Opaque white packs to the same value as kUntinted and may share its entry, since multiplying
  // by 255 / 255 changes no pixel.
  const uint32_t tint = bakedTint ? uint32_t(bakedTint->r) << 24 | uint32_t(bakedTint->g) << 16 |
                                         uint32_t(bakedTint->b) << 8 | uint32_t(bakedTint->a)
                                   : kUntinted;
  const Key key{name, bucket, tint};
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }

  // Nothing is entered in textures_ here, so a later call with noting switched off still makes the
  // texture.
  if (misses_) {
    if (!src->bitmap && std::none_of(misses_->begin(), misses_->end(), [&](const ArtRequest& r) {
          return r.name == name && r.w == w && r.h == h;
        }))
      misses_->push_back({name, src->text, w, h});
    return nullptr;
  }

  SDL_Surface* surface = nullptr;
  if (src->bitmap) {
    surface = IMG_Load((assets_ / info->file).string().c_str());
  } else if (const ArtAhead::Taken made = ahead_ ? ahead_->take(name, src->text, w, h) : ArtAhead::Taken{};
             made.pixels) {
    surface = made.pixels;
    if (made.unsaved) disk_.reportUnwritable();
  } else if (!(surface = disk_.load(name, src->text, w, h))) {
    surface = rasteriseSvg(src->text, w, h);
    // Only what the rasteriser made at the size asked for: anything else would not be found again.
    if (surface && surface->w == w && surface->h == h) disk_.store(name, src->text, surface);
  }
  // Entered before the outcome is known: an entry left without a texture makes the next get()
  // return nothing at once instead of trying again.
  Entry& e = textures_[key];
  e.lastUsed = frame_;
  if (!surface) {
    warnOnce(name, "sprite \"" + name + "\": " + info->file + " could not be rasterised (" + IMG_GetError() +
                       "); it draws nothing");
    return nullptr;
  }
  // Baked after the disk store, so the stored pixels are untinted and serve any tint; done before
  // opaque(), since a tint with alpha below 255 makes pixels translucent.
  if (bakedTint) bake(surface, *bakedTint);
  const bool keep = exact && !src->bitmap;
  e.tex = {nullptr, surface->w, surface->h, opaque(surface), nullptr};
  e.tex.texture = upload(surface, keep ? &e.tex.pixels : nullptr);
  SDL_FreeSurface(surface);
  if (!e.tex.texture) return nullptr;
  // Four bytes a pixel for the texture and four more for the kept copy; endFrame() must subtract
  // by the same formula or the total drifts.
  bytes_ += size_t(e.tex.w) * size_t(e.tex.h) * (e.tex.pixels ? 8 : 4);
  return &e.tex;
}

void SpriteCache::endFrame() {
  if (bytes_ > budget) {
    std::vector<std::pair<uint64_t, Key>> byAge;
    // Textures drawn this frame are spared even if the total stays over budget. Entries without a
    // texture were never counted in bytes_.
    for (const auto& [key, e] : textures_)
      if (e.lastUsed < frame_ && e.tex.texture) byAge.emplace_back(e.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [age, key] : byAge) {
      if (bytes_ <= budget) break;
      auto it = textures_.find(key);
      bytes_ -= size_t(it->second.tex.w) * size_t(it->second.tex.h) * (it->second.tex.pixels ? 8 : 4);
      SDL_DestroyTexture(it->second.tex.texture);
      textures_.erase(it);
    }
  }
  ++frame_;
}

}  // namespace sdlfront
