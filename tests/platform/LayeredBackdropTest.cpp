// The backdrop and its drifting layer as one picture: brought up to date a few pixels at a time,
// it must equal the picture composed afresh, and drawn by the painter it must equal the two
// drawn one over the other as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/LayeredBackdrop.h"
#include "platform/sdl/Painter.h"
#include "support/EngineFixture.h"

namespace sdlfront {
namespace {

namespace fs = std::filesystem;

// A backdrop of many colours and a soft disc in a tile: rows inside, outside and across the rim.
struct Art {
  int w = 40, h = 30, tileW = 9, tileH = 7;
  std::vector<Uint32> back, tile;
  Art() {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) back.push_back(0xff000000u | Uint32(x * 6) << 16 | Uint32(y * 8) << 8 | Uint32((x * y) & 0xff));
    for (int y = 0; y < tileH; ++y)
      for (int x = 0; x < tileW; ++x) {
        const int d2 = (2 * x - 8) * (2 * x - 8) + (2 * y - 6) * (2 * y - 6);
        const Uint32 a = d2 < 20 ? 31 : d2 < 40 ? 12 : 0;
        tile.push_back(a << 24 | 0xffffffu);
      }
  }
  // The picture's rows and columns as a layer drifting up `shift` texel rows, columns from `shiftX`;
  // rows before `from` out of the layer's reach.
  Layers at(int shift, int shiftX = 0, int from = 0) const {
    Layers in;
    in.w = w - 4;
    in.h = h - 2;
    in.back = back.data();
    in.backStride = w;
    in.backX = 3;
    in.backY = 1;
    in.tile = tile.data();
    in.tileW = tileW;
    in.tileH = tileH;
    for (int x = 0; x < in.w; ++x) in.cols.push_back((x + shiftX) % tileW);
    for (int y = 0; y < in.h; ++y) in.rows.push_back(y < from ? -1 : (y + shift) % tileH);
    return in;
  }
};

TEST(LayerComposer, KeptUpToDateItEqualsThePictureComposedAfresh) {
  const Art art;
  struct Step {
    const char* name;
    int shift, shiftX, from;
  };
  const Step steps[] = {
      {"first picture", 0, 0, 0},       {"up one row", 1, 0, 0},      {"up one more", 2, 0, 0},
      {"a jump of several rows", 6, 0, 0}, {"nothing moved", 6, 0, 0}, {"round the tile", 8, 0, 0},
      {"the layer leaves the top rows", 9, 0, 5}, {"and comes back", 10, 0, 0}, {"columns move", 10, 2, 0},
      {"up again after the columns", 11, 2, 0},
  };
  LayerComposer kept;
  std::vector<Uint32> mirror(size_t(art.w) * size_t(art.h), 0xdeadbeefu);
  const int pitch = art.w * 4;  // a texture's rows may be longer than the picture's
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const Layers in = art.at(s.shift, s.shiftX, s.from);
    kept.update(in, mirror.data(), pitch);
    LayerComposer fresh;
    fresh.update(in);
    ASSERT_EQ(kept.picture(), fresh.picture());
    for (int y = 0; y < in.h; ++y)
      for (int x = 0; x < in.w; ++x)
        ASSERT_EQ(mirror[size_t(y) * size_t(art.w) + size_t(x)], fresh.picture()[size_t(y) * size_t(in.w) + size_t(x)])
            << "the texture's pixels at " << x << "," << y;
  }
}

TEST(LayerComposer, ReportsTheRowsItChanged) {
  const Art art;
  LayerComposer c;
  EXPECT_EQ(c.update(art.at(0)), std::make_pair(0, art.h - 2));
  EXPECT_EQ(c.update(art.at(0)), std::make_pair(0, 0)) << "nothing moved";
  const auto [first, last] = c.update(art.at(1, 0, 0));
  EXPECT_LT(first, last);
}

TEST(LayerComposer, BlendsAsTheRenderer) {
  // Against SDL's own blit, for every alpha and a spread of texel and pixel values.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> texel(
      SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface),
      under(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGB888), &SDL_FreeSurface);
  ASSERT_TRUE(texel && under);
  SDL_SetSurfaceBlendMode(texel.get(), SDL_BLENDMODE_BLEND);
  auto* t = static_cast<Uint32*>(texel->pixels);
  auto* u = static_cast<Uint32*>(under->pixels);
  int wrong = 0;
  for (Uint32 a = 0; a < 256; ++a)
    for (Uint32 s = 0; s < 256; s += 5) {
      for (Uint32 x = 0; x < 256; ++x) {
        t[x] = a << 24 | s << 16 | ((s * 7) & 0xffu) << 8 | x;
        u[x] = 0xff000000u | x << 16 | ((x * 3) & 0xffu) << 8 | s;
      }
      std::vector<Uint32> want(256);
      for (Uint32 x = 0; x < 256; ++x) want[x] = blendOver(u[x], t[x]) & 0xffffffu;
      ASSERT_EQ(SDL_BlitSurface(texel.get(), nullptr, under.get(), nullptr), 0);
      for (Uint32 x = 0; x < 256; ++x) wrong += (u[x] & 0xffffffu) != want[x];
    }
  EXPECT_EQ(wrong, 0);
}

// The painter: a backdrop with the layer right over it, against the same two with an invisible
// sprite between them, which keeps them apart and so drawn one over the other.
struct LayeredPainterTest : test::EngineFixture {
  fs::path assets;
  eng::MeshRenderer* layer = nullptr;
  eng::Object* spacer = nullptr;

  void SetUp() override {
    assets = fs::temp_directory_path() / ("tamblor-layered-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    std::ofstream(assets / "kitchen.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='100' viewBox='0 0 60 100'>"
           "<rect width='60' height='100' fill='#3a6b8c'/><circle cx='20' cy='60' r='17' fill='#c8742a'/>"
           "<rect x='35' y='10' width='20' height='40' fill='#e0d050'/></svg>";
    std::ofstream(assets / "dot.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' "
                                         "viewBox='0 0 64 64'><circle cx='32' cy='32' r='32' fill='#ffffff'/></svg>";
    engine.sprites.add("kitchen", {"kitchen.svg", {6.f, 10.f}});
    engine.sprites.add("dot", {"dot.svg", {1.f, 1.f}});
    mainCamera(5.f);

    eng::Object& back = world().create("Backdrop");
    auto& sr = back.add<eng::SpriteRenderer>();
    sr.sprite = "kitchen";
    sr.size = {6.f, 10.f};
    spacer = &world().create("Spacer");
    auto& none = spacer->add<eng::SpriteRenderer>();
    none.sprite = "kitchen";
    none.size = {6.f, 10.f};
    none.color = {1.f, 1.f, 1.f, 0.f};
    none.sortingOrder = 1;
    auto& mesh = world().create("Dots").add<eng::MeshRenderer>();
    mesh.material.texture = "dot";
    mesh.material.color = {1.f, 1.f, 1.f, 0.12f};
    mesh.size = {6.f, 10.f};
    mesh.material.textureScale = mesh.size / 1.3f;
    mesh.sortingOrder = 2;
    layer = &mesh;
    frame();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    fs::remove_all(assets);
  }
};

TEST_F(LayeredPainterTest, DrawsWhatTheTwoLayersDrawnApartDraw) {
  constexpr int W = 90, H = 160;  // the whole game area, 16 pixels per world unit
  engine.screenWidth = W;
  engine.screenHeight = H;
  auto surface = [] {
    return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
        SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888), &SDL_FreeSurface);
  };
  struct Case {
    const char* name;
    float spacing;             // world units from one dot to the next
    std::vector<float> offsets;  // one a frame: still at first (the tint goes into the tile), then drifting
    int levels;                // the most a channel may differ by
  };
  const Case cases[] = {
      // 16 pixels a tile: every copy is the tile at its own size, and the picture is exact.
      {"whole-pixel tiles", 1.f, {0.f, 0.f, 0.f, 1 / 16.f, 2 / 16.f, 3 / 16.f, 7 / 16.f, 15 / 16.f, 1 / 16.f, 1 / 16.f}, 0},
      // 20.8 pixels a tile, moved by parts of a pixel, whole pixels and jumps: copies a pixel
      // longer or shorter than the tile are filtered by the renderer, nearest in the picture.
      {"tiles on fractions of pixels", 1.3f, {0.f, 0.f, 0.f, 0.004f, 0.01f, 0.03f, 0.031f, 0.2f, 0.5f, 0.97f, 0.02f}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layer->material.textureScale = layer->size / c.spacing;
    auto layeredSurface = surface(), apartSurface = surface();
    ASSERT_TRUE(layeredSurface && apartSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> layeredRenderer(
        SDL_CreateSoftwareRenderer(layeredSurface.get()), &SDL_DestroyRenderer),
        apartRenderer(SDL_CreateSoftwareRenderer(apartSurface.get()), &SDL_DestroyRenderer);
    ASSERT_TRUE(layeredRenderer && apartRenderer);
    Painter layered(layeredRenderer.get(), assets, engine.log), apart(apartRenderer.get(), assets, engine.log);
    const Area area{0, 0, W, H};
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      layer->material.textureOffset = {0.f, c.offsets[i]};
      spacer->setActive(false);
      layered.draw(engine, area);
      spacer->setActive(true);
      apart.draw(engine, area);
      int worst = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const auto px = [&](const SDL_Surface* s) {
            return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
          };
          const Uint32 p = px(layeredSurface.get()), q = px(apartSurface.get());
          for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int(p >> shift & 0xffu) - int(q >> shift & 0xffu)));
        }
      EXPECT_LE(worst, c.levels);
    }
  }
}

}  // namespace
}  // namespace sdlfront
