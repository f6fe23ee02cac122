/*
 * Fits the game area into a drawable, maps pointers into it, and cuts squares and borders into
 * parts for drawing. Nothing here keeps state: both pointer conversions take an Area such as
 * fitGameArea returns and end in drawableToGame, the one place where y is flipped.
 */
#include "platform/sdl/Geometry.h"

#include <algorithm>
#include <cmath>

namespace sdlfront {

Area fitGameArea(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return {};
  Area a;
  // Integer comparison: a window of exactly 9:16 must get the whole drawable, no stray bar.
  if (int64_t(drawableWidth) * 16 >= int64_t(drawableHeight) * 9) {
    a.h = drawableHeight;
    // A 1920x1080 drawable gives h 1080 and w 607.5 rounded to 608, so x becomes 656.
    a.w = std::max(1, int(std::lround(double(drawableHeight) * 9.0 / 16.0)));
  } else {
    a.w = drawableWidth;
    a.h = std::max(1, int(std::lround(double(drawableWidth) * 16.0 / 9.0)));
  }
  a.x = (drawableWidth - a.w) / 2;
  a.y = (drawableHeight - a.h) / 2;
  return a;
}

namespace {
glm::vec2 drawableToGame(glm::vec2 p, const Area& area) {
  // The area's bottom edge becomes 0: with y 111 and h 1778, a point at 1889 lands on 0 and one at
  // 111 on 1778.
  return {p.x - float(area.x), float(area.y + area.h) - p.y};
}
}  // namespace

glm::vec2 windowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize, const Area& area) {
  // High-density displays report the mouse in points but draw in pixels.
  const glm::vec2 ratio = windowSize.x > 0 && windowSize.y > 0 ? glm::vec2(drawableSize) / glm::vec2(windowSize)
                                                               : glm::vec2(1.f);
  return drawableToGame(windowPoint * ratio, area);
}

glm::vec2 normalisedToGame(glm::vec2 normalised, glm::ivec2 drawableSize, const Area& area) {
  return drawableToGame(normalised * glm::vec2(drawableSize), area);
}

UnitRect linearFill(eng::FillMethod method, float amount, int origin) {
  const float a = std::clamp(amount, 0.f, 1.f);
  switch (method) {
    case eng::FillMethod::Horizontal:
      // Origin 1 fills from the right, so 0.25 covers 0.75..1; other values fill from the left.
      return origin == 1 ? UnitRect{{1.f - a, 0.f}, {1.f, 1.f}} : UnitRect{{0.f, 0.f}, {a, 1.f}};
    case eng::FillMethod::Vertical:
      return origin == 1 ? UnitRect{{0.f, 1.f - a}, {1.f, 1.f}} : UnitRect{{0.f, 0.f}, {1.f, a}};
    default:
      return {};
  }
}

std::vector<Triangle> radialFill(float amount, int origin, bool clockwise) {
  std::vector<Triangle> out;
  const float sweep = std::clamp(amount, 0.f, 1.f) * 360.f;
  if (sweep <= 0.f) return out;

  // Angles in degrees, counter-clockwise from the right, as the unit square's v runs upwards.
  static constexpr float kOriginAngle[4] = {-90.f, 0.f, 90.f, 180.f};
  const float start = kOriginAngle[std::clamp(origin, 0, 3)];
  const float dir = clockwise ? -1.f : 1.f;
  const float end = start + dir * sweep;

  std::vector<float> angles{start};
  // Corners sit at 45 + 90k degrees; a turn of at most 360 from -90..180 stays within -450..540.
  std::vector<float> corners;
  for (int k = -5; k <= 5; ++k) {
    const float c = 45.f + 90.f * float(k);
    // Strict bounds leave out a corner lying on either end, which would add a triangle without
    // area. Half a clockwise turn from the bottom runs from -90 to -270 and picks up -135 and
    // -225: three triangles.
    if (c > std::min(start, end) && c < std::max(start, end)) corners.push_back(c);
  }
  if (clockwise) std::sort(corners.rbegin(), corners.rend());
  else std::sort(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(end);

  const glm::vec2 centre(0.5f);
  // The larger of |cos| and |sin| is at least about 0.707, so the division never meets zero; at 45
  // degrees the point is the corner (1, 1).
  auto onEdge = [&](float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d(std::cos(r), std::sin(r));
    // Out from the centre until the first edge of the square.
    glm::vec2 p = centre + d * (0.5f / std::max(std::fabs(d.x), std::fabs(d.y)));
    return glm::clamp(p, glm::vec2(0.f), glm::vec2(1.f));
  };
  for (size_t i = 0; i + 1 < angles.size(); ++i) out.push_back({centre, onEdge(angles[i]), onEdge(angles[i + 1])});
  return out;
}

SliceAxis sliceAxis(float textureBorder01, float destBorder, float destLength) {
  const float tb = std::clamp(textureBorder01, 0.f, 0.5f);
  float db = std::max(0.f, destBorder);
  // A border of 30 on a length of 40 becomes 20, giving cuts 0, 20, 20, 40 and an empty middle.
  if (2.f * db > destLength) db = std::max(0.f, destLength) * 0.5f;
  return {{0.f, tb, 1.f - tb, 1.f}, {0.f, db, destLength - db, destLength}};
}

}  // namespace sdlfront
