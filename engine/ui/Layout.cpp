#include "engine/ui/Layout.h"

#include <cmath>
#include <vector>

#include <glm/gtx/matrix_transform_2d.hpp>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::layout {

Canvas* rootCanvasOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (Canvas* c = o->get<Canvas>()) root = c;
  return root;
}

RectFrame canvasFrame(const Canvas& canvas) { return {glm::mat3(1.f), canvas.rect()}; }

glm::vec2 anchorReference(const Rect& parent, const RectTransform& rt) {
  const glm::vec2 lo = parent.min + parent.size * rt.anchorMin;
  const glm::vec2 hi = parent.min + parent.size * rt.anchorMax;
  return lo + (hi - lo) * rt.pivot;
}

RectFrame childFrame(const RectFrame& parent, const Object& child) {
  const RectTransform* rt = child.get<RectTransform>();
  if (!rt) return parent;
  const glm::vec2 size = parent.local.size * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
  const glm::vec2 at = anchorReference(parent.local, *rt) + rt->anchoredPosition;
  const glm::vec3& s = child.transform.localScale();
  const glm::quat& turn = child.transform.localRotation();
  glm::mat3 m = glm::translate(parent.toCanvas, at);
  // Most widgets neither turn nor scale; skipping the identity also skips an arc tangent, a sine
  // and a cosine, which a scene's build pays for every widget at every level above it.
  if (!(turn.w == 1.f && turn.x == 0.f && turn.y == 0.f && turn.z == 0.f))
    m = glm::rotate(m, glm::radians(child.transform.localAngleZ()));
  if (s.x != 1.f || s.y != 1.f) m = glm::scale(m, glm::vec2(s.x, s.y));
  return {m, {-size * rt->pivot, size}};
}

std::optional<RectFrame> frameOf(const Object& object) {
  // One walk up finds the outermost canvas and keeps the way down to the object from it; an
  // interface is seldom deeper than the array, and a deeper one walks again.
  constexpr size_t kKept = 32;
  const Object* chain[kKept];
  size_t depth = 0, belowCanvas = 0;
  const Canvas* canvas = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    if (const Canvas* c = o->get<Canvas>()) {
      canvas = c;
      belowCanvas = depth;
    }
    if (depth < kKept) chain[depth] = o;
    ++depth;
  }
  if (!canvas) return std::nullopt;
  RectFrame f = canvasFrame(*canvas);
  if (belowCanvas > kKept) {
    std::vector<const Object*> deep;
    for (const Object* o = &object; o != &canvas->object(); o = o->parent()) deep.push_back(o);
    for (auto it = deep.rbegin(); it != deep.rend(); ++it) f = childFrame(f, **it);
    return f;
  }
  for (size_t i = belowCanvas; i-- > 0;) f = childFrame(f, *chain[i]);
  return f;
}

Rect bounds(const RectFrame& f) {
  const glm::vec2 lo0 = f.local.min, hi0 = f.local.max();
  const glm::vec2 corners[4] = {lo0, {hi0.x, lo0.y}, hi0, {lo0.x, hi0.y}};
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec2& c : corners) {
    const glm::vec2 p = toCanvas(f, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

glm::vec2 toLocal(const RectFrame& f, glm::vec2 p) {
  // A widget scaled to nothing covers nothing: its inverse does not exist.
  const float det = glm::determinant(f.toCanvas);
  if (std::abs(det) < 1e-12f) return glm::vec2(1e30f);
  return glm::vec2(glm::inverse(f.toCanvas) * glm::vec3(p, 1.f));
}

glm::vec2 toCanvas(const RectFrame& f, glm::vec2 p) { return glm::vec2(f.toCanvas * glm::vec3(p, 1.f)); }

}  // namespace eng::layout
