#pragma once
// The arithmetic of the front end that needs no SDL: where the 9:16 game area sits in a window
// of any shape, how a pointer in window points lands in game pixels, and which part of a unit
// square a filled image covers.
//
// Pixel spaces, so that nothing is flipped twice:
//   window points    what SDL reports for the mouse, origin top left (fewer than drawable
//                    pixels on a high-density display);
//   drawable pixels  what the renderer draws into, origin top left;
//   game pixels      the letterboxed area the engine sees as its screen, origin bottom left.
// Unit squares for fills run 0..1 with v upwards, as canvas units do.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace sdlfront {

// The game area in drawable pixels (origin top left).
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The largest 9:16 area that fits the drawable, centred; the rest is letterbox.
Area fitGameArea(int drawableWidth, int drawableHeight);

// A pointer position in window points to game pixels (origin bottom left). Points in the letterbox
// map outside 0..w / 0..h, so a press there hits nothing.
glm::vec2 windowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize, const Area& area);
// A touch position, normalised 0..1 over the window as SDL reports fingers, to game pixels.
glm::vec2 normalisedToGame(glm::vec2 normalised, glm::ivec2 drawableSize, const Area& area);

// The visible part of a horizontally or vertically filled image, in the unit square.
struct UnitRect {
  glm::vec2 min{0.f}, max{1.f};
  friend bool operator==(const UnitRect&, const UnitRect&) = default;
};
UnitRect linearFill(eng::FillMethod method, float amount, int origin);

// A Radial360 fill as a fan of triangles around the centre of the unit square. The sweep starts
// at the middle of the edge named by `origin` (0 bottom, 1 right, 2 top, 3 left) and turns
// clockwise or not through amount x 360 degrees; the fan has a vertex at every corner it passes,
// so its edges follow the square's.
using Triangle = std::array<glm::vec2, 3>;
std::vector<Triangle> radialFill(float amount, int origin, bool clockwise);

// Nine-slice: the cuts of one axis, in 0..1 of the texture and of the destination. A border
// wider than half the destination shrinks on both sides alike, so corners never overlap.
struct SliceAxis {
  std::array<float, 4> tex;   // 0, border, 1 - border, 1 of the texture
  std::array<float, 4> dest;  // the same cuts in destination lengths from its start
};
SliceAxis sliceAxis(float textureBorder01, float destBorder, float destLength);

}  // namespace sdlfront
