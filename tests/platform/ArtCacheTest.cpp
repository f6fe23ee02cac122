// Art kept on disk between runs: what comes back is exactly what was rasterised, and a drawing or
// size that changed since is rasterised afresh, never served from an older run. Each "run" is a
// SpriteCache of its own on a software renderer, so nothing but the folder carries over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/SpriteCatalogue.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/SpriteCache.h"

namespace sdlfront {
namespace {

namespace fs = std::filesystem;

std::string square(const char* fill) {
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                     "<circle cx='5' cy='5' r='4' fill='") +
         fill + "'/></svg>";
}

struct ArtCacheTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("tamblor-artcache-" + std::to_string(::getpid()));
  fs::path assets = root / "assets";
  fs::path folder = root / "cache";
  eng::Log log;
  eng::SpriteCatalogue catalogue;

  void SetUp() override {
    fs::create_directories(assets);
    catalogue.add("blob", {"blob.svg", {1.f, 1.f}});
    writeArt("#ff0000");
  }
  void TearDown() override { fs::remove_all(root); }

  void writeArt(const char* fill) { std::ofstream(assets / "blob.svg", std::ios::trunc) << square(fill); }
  size_t entries() const {
    std::error_code ec;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder, ec)) n += e.path().extension() == ".px";
    return n;
  }

  // One run: the sprite drawn at `pixels` on a fresh cache and renderer; its RGBA, row by row.
  std::vector<uint32_t> run(int pixels, const fs::path& cacheFolder) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target(
        SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(target.get()),
                                                                            &SDL_DestroyRenderer);
    SpriteCache cache(renderer.get(), assets, log);
    cache.keepOnDisk(cacheFolder);
    const Texture* tex = cache.get(catalogue, "blob", float(pixels), float(pixels), true);
    if (!tex) return {};
    SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer.get(), tex->texture, nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
    const auto* px = static_cast<const uint32_t*>(target->pixels);
    return {px, px + size_t(pixels) * size_t(pixels)};
  }
};

TEST_F(ArtCacheTest, ASecondRunGetsTheSamePixelsFromTheCache) {
  const std::vector<uint32_t> fresh = run(24, {});
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(run(24, folder), fresh);
  ASSERT_EQ(entries(), 1u);
  EXPECT_EQ(run(24, folder), fresh);
  EXPECT_EQ(entries(), 1u);

  // And it is the entry that answers, not the rasteriser: pixels written into it come back.
  const fs::path entry = ArtCache(folder, log).entryPath("blob", square("#ff0000"), 24, 24);
  const uintmax_t size = fs::file_size(entry);
  {
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(size - 24 * 24 * 4));
    f << std::string(24 * 24 * 4, '\x11');
  }
  EXPECT_EQ(run(24, folder), std::vector<uint32_t>(24 * 24, 0x11111111u));
}

TEST_F(ArtCacheTest, AChangedDrawingOrSizeIsNeverServedStale) {
  ASSERT_FALSE(run(24, folder).empty());

  writeArt("#0000ff");
  const std::vector<uint32_t> blue = run(24, folder);
  EXPECT_EQ(blue, run(24, {})) << "a changed file was served from the cache";

  // The same drawing at another size is another entry, not a stretched old one.
  EXPECT_EQ(run(30, folder), run(30, {}));
  EXPECT_EQ(entries(), 3u);
}

TEST_F(ArtCacheTest, AnEntryThatDoesNotReadBackWholeIsRasterisedAfresh) {
  const std::vector<uint32_t> fresh = run(24, folder);
  ASSERT_EQ(entries(), 1u);
  ArtCache cache(folder, log);
  const fs::path entry = cache.entryPath("blob", square("#ff0000"), 24, 24);
  ASSERT_TRUE(fs::exists(entry));
  const struct {
    const char* what;
    uintmax_t size;
  } damage[] = {{"cut short", 100}, {"header only", 16}, {"empty", 0}};
  for (const auto& d : damage) {
    SCOPED_TRACE(d.what);
    fs::resize_file(entry, d.size);
    EXPECT_EQ(cache.load("blob", square("#ff0000"), 24, 24), nullptr);
    EXPECT_EQ(run(24, folder), fresh);
  }
  // Longer than header and rows: not one of ours either.
  ASSERT_EQ(run(24, folder), fresh);
  std::ofstream(entry, std::ios::app) << "tail";
  EXPECT_EQ(cache.load("blob", square("#ff0000"), 24, 24), nullptr);
}

TEST_F(ArtCacheTest, AFolderThatCannotBeWrittenLeavesTheArtDrawnAndSaysSoOnce) {
  std::ofstream(root / "file") << "in the way";
  const std::vector<uint32_t> fresh = run(24, {});
  EXPECT_EQ(run(24, root / "file" / "cache"), fresh);
  EXPECT_EQ(run(26, root / "file" / "cache"), run(26, {}));
  size_t said = 0;
  for (const std::string& line : log.lines()) said += line.find("art cache: cannot write") != std::string::npos;
  EXPECT_GE(said, 1u);
  EXPECT_LE(said, 2u);  // once a run at most
}

TEST_F(ArtCacheTest, PrebuiltEntriesAreReadAfterTheCachesOwnAndNeverWritten) {
  const fs::path prebuilt = root / "prebuilt";
  const std::string text = square("#ff0000");
  auto fill = [&](const fs::path& in, uint32_t value) {
    // An entry as the build makes it: the same format in a folder of its own.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, value);
    EXPECT_TRUE(ArtCache(in, log).write("blob", text, s));
    SDL_FreeSurface(s);
  };
  fill(prebuilt, 0x22222222u);
  const auto read = [&](const fs::path& own) {
    SDL_Surface* s = ArtCache(own, log, prebuilt).load("blob", text, 24, 24);
    const uint32_t first = s ? *static_cast<const uint32_t*>(s->pixels) : 0u;
    SDL_FreeSurface(s);
    return first;
  };
  EXPECT_EQ(read(folder), 0x22222222u) << "the prebuilt entry was not found";
  EXPECT_EQ(read({}), 0x22222222u) << "a run without a cache of its own still reads what the build made";
  fill(folder, 0x33333333u);
  EXPECT_EQ(read(folder), 0x33333333u) << "the cache's own entry comes first";

  // A drawing changed since the build is rasterised afresh and kept in the cache, not the build's folder.
  const auto before = fs::last_write_time(ArtCache::entryPath(prebuilt, "blob", text, 24, 24));
  writeArt("#00ff00");
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target(
      SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(target.get()),
                                                                          &SDL_DestroyRenderer);
  SpriteCache cache(renderer.get(), assets, log);
  cache.keepOnDisk(folder, prebuilt);
  ASSERT_NE(cache.get(catalogue, "blob", 24.f, 24.f, true), nullptr);
  EXPECT_EQ(entries(), 2u);
  size_t built = 0;
  for (const auto& e : fs::directory_iterator(prebuilt)) built += e.path().extension() == ".px";
  EXPECT_EQ(built, 1u);
  EXPECT_EQ(fs::last_write_time(ArtCache::entryPath(prebuilt, "blob", text, 24, 24)), before);
}

TEST_F(ArtCacheTest, TrimKeepsTheNewestWithinTheBudget) {
  for (int px = 20; px < 26; ++px) ASSERT_FALSE(run(px, folder).empty());
  ASSERT_EQ(entries(), 6u);
  ArtCache cache(folder, log);
  const uintmax_t one = fs::file_size(cache.entryPath("blob", square("#ff0000"), 25, 25));
  // The newest entry is touched when read, so it outlives older ones that were written later.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int px = 20; px < 26; ++px) fs::last_write_time(cache.entryPath("blob", square("#ff0000"), px, px), old);
  ASSERT_FALSE(run(20, folder).empty());
  cache.trim(one * 2);
  EXPECT_TRUE(fs::exists(cache.entryPath("blob", square("#ff0000"), 20, 20)));
  EXPECT_LE(entries(), 2u);
}

}  // namespace
}  // namespace sdlfront
