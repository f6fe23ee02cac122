#pragma once
// Frames as pixels: read back from a renderer, drawn off screen, written as PNG.
//
// Off screen means a software renderer on a plain surface: no video driver, no display, and the
// same pixels on every run, which is what headless screenshots and pixel tests need.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Engine;
}

namespace sdlfront {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool empty() const { return rgba.empty(); }
  // Red, green, blue, alpha at (x, y) from the top left.
  glm::u8vec4 at(int x, int y) const;
};

// The renderer's current target; call before presenting, since a presented buffer is undefined.
bool readPixels(SDL_Renderer* renderer, Pixels& out);
std::string writePng(const Pixels& pixels, const std::string& path);

// The engine's current state drawn at w x h with the art under `assets`. The engine's screen size
// is the game area's for the drawing and is put back afterwards. Art is kept in (and taken from)
// `artCache` as a window keeps it; --screenshot runs are how the build makes its prebuilt art.
Pixels drawOffscreen(eng::Engine& engine, int w, int h, const std::filesystem::path& assets,
                     const std::filesystem::path& artCache = {});

// TAMBLOR_WINDOW_SIZE=WxH, else the fallback.
glm::ivec2 sizeFromEnvironment(glm::ivec2 fallback);

// What the windowed loop kept of its last frame for --screenshot.
Pixels& keptFrame();

}  // namespace sdlfront
