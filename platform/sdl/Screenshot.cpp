/*
 * Gets one game frame into a PNG. writeScreenshot takes the frame left in keptFrame() if there is
 * one and otherwise has drawOffscreen paint the engine's current state with a software renderer;
 * both ways end in writePng. Frames travel as tightly packed RGBA bytes. Failure travels as empty
 * Pixels or, from the writing functions, as a message, where an empty string means success.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "platform/sdl/Frontend.h"
#include "platform/sdl/Geometry.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SpriteCache.h"

namespace sdlfront {

// Does no bounds check: x must lie in [0, w) and y in [0, h). With w = 100, (3, 2) starts at byte
// (2 * 100 + 3) * 4 = 812.
glm::u8vec4 Pixels::at(int x, int y) const {
  const uint8_t* p = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool readPixels(SDL_Renderer* renderer, Pixels& out) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.w = w;
  out.h = h;
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    // Emptied so that empty() tells of the failure; drawOffscreen ignores the return value and
    // relies on this.
    out.rgba.clear();
    return false;
  }
  // The picture is what the player saw, not its transparency: a screenshot is opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

std::string writePng(const Pixels& p, const std::string& path) {
  if (p.empty()) return "--screenshot: there is no frame to write";
  // SDL only reads the pixels through the surface; the cast does not let it write them.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4,
                                         SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
    return "--screenshot: cannot write " + path + " (" + IMG_GetError() + ")";
  return {};
}

Pixels drawOffscreen(eng::Engine& engine, int w, int h, const std::filesystem::path& assets,
                     const std::filesystem::path& artCache) {
  Pixels out;
  // Declared before the renderer so that it is destroyed after it: the software renderer draws
  // into this surface's memory.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  if (!surface) return out;
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                          &SDL_DestroyRenderer);
  if (!renderer) return out;
  const Area area = fitGameArea(w, h);
  const int oldW = engine.screenWidth, oldH = engine.screenHeight;
  engine.screenWidth = area.w;
  engine.screenHeight = area.h;
  {
    // Gone before the renderer is, since destroying an SDL renderer also frees the textures made
    // from it.
    Painter painter(renderer.get(), assets, engine.log);
    painter.sprites().keepOnDisk(artCache, artCache.empty() ? std::filesystem::path() : defaultPrebuiltArtFolder());
    painter.draw(engine, area);
    readPixels(renderer.get(), out);
  }
  engine.screenWidth = oldW;
  engine.screenHeight = oldH;
  return out;
}

glm::ivec2 sizeFromEnvironment(glm::ivec2 fallback) {
  const char* env = std::getenv("TAMBLOR_WINDOW_SIZE");
  int w = 0, h = 0;
  char tail = 0;
  // The %c catches trailing text: "800x600" converts two items and passes, "800x600px" converts
  // three and gives the fallback.
  if (env && std::sscanf(env, "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384)
    return {w, h};
  return fallback;
}

Pixels& keptFrame() {
  static Pixels kept;
  return kept;
}

std::string writeScreenshot(eng::Engine& engine, const std::string& path) {
  Pixels& kept = keptFrame();
  if (!kept.empty()) {
    const std::string problem = writePng(kept, path);
    // Used up even if the write failed, so a later call draws afresh unless another frame has been
    // kept.
    kept = {};
    return problem;
  }
  const glm::ivec2 size = sizeFromEnvironment({1080, 1920});
  const Pixels drawn = drawOffscreen(engine, size.x, size.y, findAssets(), defaultArtCacheFolder());
  if (drawn.empty()) return std::string("--screenshot: cannot draw off screen (") + SDL_GetError() + ")";
  return writePng(drawn, path);
}

}  // namespace sdlfront
