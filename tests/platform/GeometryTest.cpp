// Where presses land and how much of an image a radial fill shows: the two pieces of front-end
// arithmetic that a wrong sign or a missed letterbox would break without anything crashing.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/Geometry.h"

namespace sdlfront {
namespace {

struct PointerCase {
  std::string name;
  glm::ivec2 window, drawable;
  glm::vec2 press;  // window points, origin top left
  Area area;        // expected game area in drawable pixels
  glm::vec2 game;   // expected game pixels, origin bottom left
};

TEST(Letterbox, PressesLandInGamePixelsFromTheBottomLeft) {
  const PointerCase cases[] = {
      {"portrait window: top left corner is the top of the game", {540, 960}, {540, 960}, {0, 0}, {0, 0, 540, 960}, {0, 960}},
      {"portrait window: bottom right", {540, 960}, {540, 960}, {540, 960}, {0, 0, 540, 960}, {540, 0}},
      {"high density: points are half the pixels", {540, 960}, {1080, 1920}, {270, 240}, {0, 0, 1080, 1920}, {540, 1440}},
      {"wide window: bars left and right", {1000, 960}, {1000, 960}, {230, 960}, {230, 0, 540, 960}, {0, 0}},
      {"wide window: a press in the bar is outside the game", {1000, 960}, {1000, 960}, {100, 480}, {230, 0, 540, 960}, {-130, 480}},
      {"tall window: bars above and below", {540, 1200}, {540, 1200}, {540, 120}, {0, 120, 540, 960}, {540, 960}},
      {"high density wide window", {500, 400}, {1000, 800}, {250, 200}, {275, 0, 450, 800}, {225, 400}},
      {"one pixel too wide: no bar of half a pixel", {541, 960}, {541, 960}, {0, 960}, {0, 0, 540, 960}, {0, 0}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Area a = fitGameArea(c.drawable.x, c.drawable.y);
    EXPECT_EQ(a, c.area) << "got " << a.x << "," << a.y << " " << a.w << "x" << a.h;
    const glm::vec2 g = windowToGame(c.press, c.window, c.drawable, a);
    EXPECT_FLOAT_EQ(g.x, c.game.x);
    EXPECT_FLOAT_EQ(g.y, c.game.y);
  }
}

TEST(Letterbox, TouchesAreNormalisedOverTheWholeWindow) {
  // SDL reports fingers as 0..1 of the window, letterbox included.
  const Area a = fitGameArea(1000, 960);
  const glm::vec2 g = normalisedToGame({0.5f, 0.25f}, {1000, 960}, a);
  EXPECT_FLOAT_EQ(g.x, 270.f);
  EXPECT_FLOAT_EQ(g.y, 720.f);
}

struct RadialCase {
  std::string name;
  float amount;
  int origin;  // 0 bottom, 1 right, 2 top, 3 left
  bool clockwise;
  glm::vec2 shown, hidden;  // a point the fill covers and one it leaves (unit square, v up)
};

bool inside(const Triangle& t, glm::vec2 p) {
  auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
  const float d0 = side(t[0], t[1], p), d1 = side(t[1], t[2], p), d2 = side(t[2], t[0], p);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

TEST(RadialFill, SweepsFromItsOriginInItsDirectionAndCoversItsShare) {
  // Amounts are eighths: each eighth of a turn about a square's centre covers an eighth of it,
  // so the fan's area must equal the amount exactly.
  const RadialCase cases[] = {
      {"quarter from the bottom, clockwise, is the lower left", 0.25f, 0, true, {0.2f, 0.2f}, {0.8f, 0.2f}},
      {"quarter from the bottom, counter-clockwise, is the lower right", 0.25f, 0, false, {0.8f, 0.2f}, {0.2f, 0.2f}},
      {"half from the right, clockwise, is the bottom half", 0.5f, 1, true, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {"eighth from the top, counter-clockwise, reaches the top left corner", 0.125f, 2, false, {0.4f, 0.95f}, {0.05f, 0.6f}},
      {"three eighths from the left, clockwise, passes the top left corner", 0.375f, 3, true, {0.3f, 0.9f}, {0.9f, 0.3f}},
      {"seven eighths from the bottom, clockwise, leaves the last eighth", 0.875f, 0, true, {0.9f, 0.4f}, {0.6f, 0.05f}},
      {"full", 1.f, 0, true, {0.99f, 0.01f}, {-1.f, -1.f}},
  };
  for (const RadialCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Triangle> fan = radialFill(c.amount, c.origin, c.clockwise);
    float area = 0;
    bool shown = false, hidden = false;
    for (const Triangle& t : fan) {
      area += 0.5f * std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
      shown = shown || inside(t, c.shown);
      hidden = hidden || inside(t, c.hidden);
    }
    EXPECT_NEAR(area, c.amount, 1e-5f);
    EXPECT_TRUE(shown) << "(" << c.shown.x << ", " << c.shown.y << ") should be covered";
    EXPECT_FALSE(hidden) << "(" << c.hidden.x << ", " << c.hidden.y << ") should be left";
  }
  EXPECT_TRUE(radialFill(0.f, 0, true).empty());
}

}  // namespace
}  // namespace sdlfront
