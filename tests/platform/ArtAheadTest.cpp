// Art rasterised ahead on workers is the very picture the sprite cache would have made itself,
// handed over once, and kept on disk for the next run; the painter's walk finds what a frame will
// ask for without drawing or rasterising any of it, and leaves the frame after it unchanged.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/ArtAhead.h"
#include "platform/sdl/Geometry.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SpriteCache.h"
#include "support/EngineFixture.h"

namespace sdlfront {
namespace {

namespace fs = std::filesystem;

// Shapes with soft edges, so a rasteriser that differed anywhere would show it.
std::string drawing(const char* fill, int sides) {
  std::string points;
  for (int i = 0; i < sides; ++i) {
    const double a = 6.2831853 * i / sides;
    points += std::to_string(5 + 4.3 * std::cos(a)) + "," + std::to_string(5 + 3.7 * std::sin(a)) + " ";
  }
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                     "<polygon points='") +
         points + "' fill='" + fill + "' opacity='0.8'/></svg>";
}

std::vector<uint8_t> bytes(const SDL_Surface* s) {
  std::vector<uint8_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    out.insert(out.end(), row, row + size_t(s->w) * 4);
  }
  return out;
}

std::vector<uint8_t> rasterisedHere(const ArtRequest& r) {
  SDL_Surface* s = rasteriseSvg(r.text, r.w, r.h);
  std::vector<uint8_t> out = bytes(s);
  SDL_FreeSurface(s);
  return out;
}

struct ArtAheadTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("tamblor-artahead-" + std::to_string(::getpid()));
  fs::path folder = root / "cache";
  eng::Log log;

  void TearDown() override { fs::remove_all(root); }

  std::vector<ArtRequest> requests() const {
    // Square, as the drawings are: what the rasteriser makes at another shape is not kept on disk.
    return {{"hexagon", drawing("#ff0000", 6), 40, 40},
            {"hexagon", drawing("#ff0000", 6), 57, 57},
            {"star", drawing("#00ff80", 11), 120, 120},
            {"hexagon", drawing("#ff0000", 6), 40, 40},  // asked twice, made once
            {"tiny", drawing("#2040ff", 5), 3, 3}};
  }
};

TEST_F(ArtAheadTest, EachDrawingIsTheRasterisersOwnPixelsHandedOverOnce) {
  ArtAhead ahead(requests(), ArtCache({}, log), 3);
  EXPECT_EQ(ahead.asked(), 4u);
  for (const ArtRequest& r : requests()) {
    SCOPED_TRACE(r.name + " " + std::to_string(r.w) + "x" + std::to_string(r.h));
    if (r.name == "tiny") continue;  // left for the destructor to free
    const ArtAhead::Taken first = ahead.take(r.name, r.text, r.w, r.h);
    if (first.pixels == nullptr) {
      // The duplicate: its one picture went to the first take.
      EXPECT_EQ(r.w, 40);
      continue;
    }
    EXPECT_EQ(bytes(first.pixels), rasterisedHere(r));
    EXPECT_FALSE(first.unsaved);
    SDL_FreeSurface(first.pixels);
  }
  const struct {
    const char* what;
    ArtRequest r;
  } refused[] = {
      {"a size nobody asked for", {"star", drawing("#00ff80", 11), 121, 121}},
      {"a drawing nobody asked for", {"moon", drawing("#00ff80", 11), 120, 120}},
      {"a file that changed since it was asked for", {"tiny", drawing("#000000", 5), 3, 3}},
      {"a second take", {"star", drawing("#00ff80", 11), 120, 120}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ahead.take(c.r.name, c.r.text, c.r.w, c.r.h).pixels, nullptr);
  }
}

TEST_F(ArtAheadTest, WhatWasMadeAheadIsOnDiskForTheNextRun) {
  {
    ArtAhead ahead(requests(), ArtCache(folder, log), 2);
    for (const ArtRequest& r : requests()) SDL_FreeSurface(ahead.take(r.name, r.text, r.w, r.h).pixels);
  }
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    EXPECT_EQ(e.path().extension(), ".px") << "a temporary file was left behind";
    ++entries;
  }
  EXPECT_EQ(entries, 4u);

  // The next run reads them back: an entry with other pixels written into it is what comes back.
  const ArtRequest star = requests()[2];
  const fs::path entry = ArtCache(folder, log).entryPath(star.name, star.text, star.w, star.h);
  const size_t rows = size_t(star.w) * size_t(star.h) * 4;
  {
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(fs::file_size(entry) - rows));
    f << std::string(rows, '\x5a');
  }
  ArtAhead again({star}, ArtCache(folder, log), 1);
  const ArtAhead::Taken t = again.take(star.name, star.text, star.w, star.h);
  EXPECT_EQ(bytes(t.pixels), std::vector<uint8_t>(rows, 0x5a));
  SDL_FreeSurface(t.pixels);
}

// A sprite cache on an off-screen software renderer, with the art under its own folder.
struct AheadCacheTest : ArtAheadTest {
  fs::path assets = root / "assets";
  eng::SpriteCatalogue catalogue;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{SDL_CreateSoftwareRenderer(target.get()),
                                                                         &SDL_DestroyRenderer};

  void SetUp() override {
    fs::create_directories(assets);
    std::ofstream(assets / "hexagon.svg") << drawing("#ff0000", 6);
    std::ofstream(assets / "star.svg") << drawing("#00ff80", 11);
    catalogue.add("hexagon", {"hexagon.svg", {1.f, 1.f}});
    catalogue.add("star", {"star.svg", {1.f, 1.f}});
  }
};

TEST_F(AheadCacheTest, MissesAreNotedOnceAndNothingIsMadeWhileNoting) {
  SpriteCache cache(renderer.get(), assets, log);
  std::vector<ArtRequest> misses;
  cache.noteMissesIn(&misses);
  EXPECT_EQ(cache.get(catalogue, "hexagon", 40.f, 40.f, true), nullptr);
  EXPECT_EQ(cache.get(catalogue, "hexagon", 40.f, 40.f, true), nullptr);
  EXPECT_EQ(cache.get(catalogue, "hexagon", 20.f, 20.f, true), nullptr);
  EXPECT_EQ(cache.get(catalogue, "star", 30.f, 30.f), nullptr);  // a size bucket: noted at the bucket's size
  EXPECT_EQ(cache.get(catalogue, "nowhere", 30.f, 30.f), nullptr);
  cache.noteMissesIn(nullptr);
  ASSERT_EQ(misses.size(), 3u);
  EXPECT_EQ(misses[0].name, "hexagon");
  EXPECT_EQ(misses[0].w, 40);
  EXPECT_EQ(misses[1].w, 20);
  EXPECT_EQ(misses[2].name, "star");
  EXPECT_EQ(misses[2].text, drawing("#00ff80", 11));
  EXPECT_EQ(cache.bytes(), 0u);

  // Made ahead and taken, each is the texture the cache would have made without help.
  SpriteCache helped(renderer.get(), assets, log);
  helped.takeAheadFrom(std::make_shared<ArtAhead>(misses, ArtCache({}, log), 2));
  for (const ArtRequest& r : misses) {
    SCOPED_TRACE(r.name + " " + std::to_string(r.w));
    const Texture* a = helped.get(catalogue, r.name, float(r.w), float(r.h), true);
    const Texture* b = cache.get(catalogue, r.name, float(r.w), float(r.h), true);
    ASSERT_TRUE(a && b && a->pixels && b->pixels);
    EXPECT_EQ(*a->pixels, *b->pixels);
    EXPECT_EQ(a->opaque, b->opaque);
  }
}

struct ArtForTest : test::EngineFixture {
  fs::path assets = fs::temp_directory_path() / ("tamblor-artfor-" + std::to_string(::getpid()));
  eng::Log log;

  void SetUp() override {
    fs::create_directories(assets);
    std::ofstream(assets / "hexagon.svg") << drawing("#ff0000", 6);
    std::ofstream(assets / "star.svg") << drawing("#00ff80", 11);
    engine.sprites.add("hexagon", {"hexagon.svg", {1.f, 1.f}});
    engine.sprites.add("star", {"star.svg", {1.f, 1.f}});
    mainCamera();
    eng::Object& o = world().create("Hexagon");
    auto& sr = o.add<eng::SpriteRenderer>();
    sr.sprite = "hexagon";
    sr.size = {3.f, 2.f};
    eng::Object& ui = world().create("Canvas");
    ui.add<eng::Canvas>();
    ui.add<eng::RectTransform>().stretch();
    eng::Object& badge = world().create("Badge", &ui);
    badge.add<eng::RectTransform>().setRect(300, 1500, 400, 300);
    badge.add<eng::Image>().sprite = "star";
    frame();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    fs::remove_all(assets);
  }

  Pixels drawn(bool walkFirst, size_t* noted = nullptr) {
    Pixels out;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target(
        SDL_CreateRGBSurfaceWithFormat(0, 180, 240, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(target.get()),
                                                                           &SDL_DestroyRenderer);
    const Area area = fitGameArea(180, 240);
    engine.screenWidth = area.w;
    engine.screenHeight = area.h;
    Painter painter(renderer.get(), assets, log);
    if (walkFirst) {
      std::vector<ArtRequest> wanted = painter.artFor(engine, area);
      if (noted) *noted = wanted.size();
      if (painter.sprites().bytes() != 0) ADD_FAILURE() << "the walk rasterised art itself";
      painter.sprites().takeAheadFrom(std::make_shared<ArtAhead>(std::move(wanted), ArtCache({}, log), 2));
    }
    painter.draw(engine, area);
    readPixels(renderer.get(), out);
    return out;
  }
};

TEST_F(ArtForTest, TheWalkFindsTheWorldsAndTheInterfacesArtAndLeavesTheFrameAsItWas) {
  size_t noted = 0;
  const Pixels helped = drawn(true, &noted);
  EXPECT_EQ(noted, 2u);
  const Pixels plain = drawn(false);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(helped.rgba, plain.rgba);
}

// The game area is 5.6 units wide here (the camera's 10 units high at 9:16), the hexagon 3 wide:
// at 4 units off centre its edge still shows, at 5 none of it does.
TEST_F(ArtForTest, ASpriteIsAskedForWhileAnyOfItCanShowAndNotOnceItIsOffTheArea) {
  const struct {
    float x;
    size_t noted;
  } cases[] = {{0.f, 2u}, {4.f, 2u}, {-4.f, 2u}, {5.f, 1u}, {-40.f, 1u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    world().findAny("Hexagon")->transform.setLocalPosition({c.x, 0.f, 0.f});
    size_t noted = 0;
    drawn(true, &noted);
    EXPECT_EQ(noted, c.noted);
  }
}

}  // namespace
}  // namespace sdlfront
