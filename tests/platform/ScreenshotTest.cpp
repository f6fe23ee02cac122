// A tiny scene drawn off screen, checked pixel by pixel: the letterbox, the camera's background,
// a tinted sprite through the camera, a missing sprite that draws nothing, a half-filled bar on
// the canvas and a label whose glyphs land in its rectangle; then the same pixels through PNG.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/Screenshot.h"
#include "support/EngineFixture.h"

namespace sdlfront {
namespace {

namespace fs = std::filesystem;

struct Probe {
  std::string name;
  int x, y;  // from the top left of the picture
  glm::ivec3 rgb;
};

struct ScreenshotTest : test::EngineFixture {
  fs::path assets;

  void SetUp() override {
    assets = fs::temp_directory_path() / ("tamblor-shot-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    std::ofstream(assets / "square.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
           "<rect width='10' height='10' fill='#ffffff'/></svg>";
    engine.sprites.add("square", {"square.svg", {1.f, 1.f}});

    eng::Object& cam = world().create("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.add<eng::Camera>();
    camera.orthographicSize = 5.f;
    camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1.f};

    sprite("Block", {0.f, 0.f}, "square", {1.f, 0.5f, 0.f, 1.f});
    sprite("Ghost", {2.f, -2.f}, "nowhere", {1.f, 1.f, 1.f, 1.f});

    eng::Object& ui = world().create("Canvas");
    ui.add<eng::Canvas>();
    ui.add<eng::RectTransform>().stretch();
    eng::Object& bar = world().create("Bar", &ui);
    bar.add<eng::RectTransform>().setRect(540, 240, 1080, 480);
    auto& img = bar.add<eng::Image>();
    img.color = {0.f, 0.f, 1.f, 1.f};
    img.fillMethod = eng::FillMethod::Horizontal;
    img.setFillAmount(0.5f);
    eng::Object& caption = world().create("Caption", &ui);
    caption.add<eng::RectTransform>().setRect(540, 1500, 1080, 400);
    auto& label = caption.add<eng::Label>();
    label.text = "HELLO";
    label.fontSize = 300;
    label.color = {0.f, 0.f, 0.f, 1.f};
    frame();  // everything wakes; the canvas registers itself
  }
  void TearDown() override {
    EngineFixture::TearDown();
    fs::remove_all(assets);
  }

  void sprite(const char* name, glm::vec2 at, const char* art, eng::Color color) {
    eng::Object& o = world().create(name);
    o.transform.setLocalPosition({at, 0.f});
    auto& sr = o.add<eng::SpriteRenderer>();
    sr.sprite = art;
    sr.size = {2.f, 2.f};
    sr.color = color;
  }
};

TEST_F(ScreenshotTest, DrawsTheSceneIntoTheLetterboxedArea) {
  // 200 x 160 leaves a 90 x 160 game area from x = 55: 16 pixels per world unit, 1/12 of a pixel
  // per canvas unit. The block covers 84..116 x 64..96; the bar the bottom 40 rows, half across.
  const Pixels p = drawOffscreen(engine, 200, 160, assets);
  ASSERT_FALSE(p.empty());
  ASSERT_EQ(p.w, 200);
  ASSERT_EQ(p.h, 160);
  const glm::ivec3 bg{51, 102, 153};
  const Probe probes[] = {
      {"letterbox bar is black", 10, 80, {0, 0, 0}},
      {"background above everything", 60, 5, bg},
      {"the sprite's tint at its centre", 100, 80, {255, 128, 0}},
      {"just outside the sprite", 100, 100, bg},
      {"a sprite missing from the catalogue draws nothing", 132, 108, bg},
      {"the filled half of the bar", 65, 150, {0, 0, 255}},
      {"the empty half of the bar", 130, 150, bg},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name);
    const glm::ivec3 got(glm::ivec4(p.at(probe.x, probe.y)));
    EXPECT_NEAR(got.x, probe.rgb.x, 2);
    EXPECT_NEAR(got.y, probe.rgb.y, 2);
    EXPECT_NEAR(got.z, probe.rgb.z, 2);
  }

  // The label's rectangle spans rows 19..52; its glyphs are the only dark pixels there.
  int ink = 0;
  for (int y = 19; y < 53; ++y)
    for (int x = 55; x < 145; ++x) {
      const glm::u8vec4 c = p.at(x, y);
      ink += c.x < 40 && c.y < 40 && c.z < 40;
    }
  EXPECT_GT(ink, 60) << "the label left no glyphs";

  // The PNG holds the same pixels: read back, the sprite's centre is still its tint.
  const fs::path png = assets / "shot.png";
  ASSERT_EQ(writePng(p, png.string()), "");
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> read(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
  ASSERT_TRUE(read) << IMG_GetError();
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  ASSERT_TRUE(rgba);
  const auto* centre = static_cast<const uint8_t*>(rgba->pixels) + 80 * rgba->pitch + 100 * 4;
  EXPECT_NEAR(centre[0], 255, 2);
  EXPECT_NEAR(centre[1], 128, 2);
  EXPECT_NEAR(centre[2], 0, 2);

  // Drawn again, the missing sprite is not reported again.
  drawOffscreen(engine, 200, 160, assets);
  EXPECT_EQ(engine.log.count("\"nowhere\""), 1u);
  // The engine's own screen size is left as it was.
  EXPECT_EQ(engine.screenWidth, 1080);
}

TEST_F(ScreenshotTest, RepeatingMaterialCoversItsWholeQuad) {
  // A backdrop's scrolling pattern: many repeats and an offset, cut wherever the texture wraps.
  // The pieces must meet without seams and without a rounding error throwing any away, upright
  // and turned alike; a square turned a quarter covers the same pixels, 76..124 x 56..104.
  world().find("Block")->setActive(false);
  eng::Object& o = world().create("Pattern");
  auto& mesh = o.add<eng::MeshRenderer>();
  mesh.size = {3.f, 3.f};
  mesh.material.texture = "square";
  mesh.material.color = {0.f, 1.f, 0.f, 1.f};
  mesh.material.textureScale = {6.f, 10.75f};
  mesh.material.textureOffset = {0.f, 0.37f};
  frame();

  struct Turn {
    const char* name;
    float degrees;
  };
  for (const Turn turn : {Turn{"upright", 0.f}, Turn{"turned a quarter", 90.f}}) {
    SCOPED_TRACE(turn.name);
    o.transform.setLocalAngleZ(turn.degrees);
    const Pixels p = drawOffscreen(engine, 200, 160, assets);
    ASSERT_FALSE(p.empty());
    const Probe probes[] = {
        {"a repeat near the middle", 96, 81, {0, 255, 0}},
        {"a repeat near a corner", 80, 99, {0, 255, 0}},
        {"outside the quad", 100, 110, {51, 102, 153}},
    };
    for (const Probe& probe : probes) {
      SCOPED_TRACE(probe.name);
      const glm::ivec3 got(glm::ivec4(p.at(probe.x, probe.y)));
      EXPECT_NEAR(got.x, probe.rgb.x, 2);
      EXPECT_NEAR(got.y, probe.rgb.y, 2);
      EXPECT_NEAR(got.z, probe.rgb.z, 2);
    }
  }
}

}  // namespace
}  // namespace sdlfront
