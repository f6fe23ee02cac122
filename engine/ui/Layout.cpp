#include "engine/ui/Layout.h"

#include <cmath>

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

namespace {
// From the canvas down, parent before child; as deep as the interface, and no allocation.
RectFrame frameUnder(const Canvas& canvas, const Object& o) {
  if (&o == &canvas.object()) return canvasFrame(canvas);
  return childFrame(frameUnder(canvas, *o.parent()), o);
}
}  // namespace

std::optional<RectFrame> frameOf(const Object& object) {
  const Canvas* canvas = rootCanvasOf(object);
  if (!canvas) return std::nullopt;
  return frameUnder(*canvas, object);
}

std::optional<RectFrame> KeptFrames::frameOf(const Object& object) {
  if (const auto it = frames_.find(object.id()); it != frames_.end()) return it->second;
  // Under a canvas, the parent's frame one step on; else the outermost canvas is this one.
  Frame frame;
  if (const Object* parent = object.parent())
    if (const Frame above = frameOf(*parent)) frame = childFrame(*above, object);
  if (!frame)
    if (const Canvas* c = object.get<Canvas>()) frame = canvasFrame(*c);
  frames_.emplace(object.id(), frame);
  return frame;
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
