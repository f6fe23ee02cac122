#pragma once
// Resolving RectTransforms into canvas space.
//
// A frame is an object's rectangle in its own space plus the map from that space to canvas units.
// Frames are computed top-down from the canvas on every query rather than cached: interface trees
// are shallow, queries come only with pointer events, drawing and explicit asks, and nothing then
// has to notice when game code moves an anchor. (KeptFrames, below, keeps them for work that
// promises nothing moves meanwhile.) An object without a RectTransform under a canvas
// passes its parent's frame through to its children unchanged.
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"

namespace eng {

class Object;
class Canvas;
class RectTransform;

struct RectFrame {
  glm::mat3 toCanvas{1.f};  // own space -> canvas units
  Rect local;               // own rectangle, origin at the pivot
};

namespace layout {

// The outermost enabled-or-not canvas on the object or above it: nested canvases are plain
// rectangles of the canvas that holds them.
Canvas* rootCanvasOf(const Object& object);
RectFrame canvasFrame(const Canvas& canvas);
// The child's frame inside its parent's frame.
RectFrame childFrame(const RectFrame& parent, const Object& child);
// Walks from the root canvas down; empty when the object is under no canvas.
std::optional<RectFrame> frameOf(const Object& object);
// The point of the parent's rectangle the child's anchoredPosition is measured from.
glm::vec2 anchorReference(const Rect& parentLocal, const RectTransform& child);

Rect bounds(const RectFrame& frame);  // axis-aligned, canvas units
glm::vec2 toLocal(const RectFrame& frame, glm::vec2 canvasPoint);
glm::vec2 toCanvas(const RectFrame& frame, glm::vec2 localPoint);

// Frames kept by object, for a stretch of work that lays out many widgets under the same few
// parents (a scene's build): an object's frame is one step from its parent's kept one, where
// frameOf walks from the canvas down every time. Whoever holds one promises that nothing it has
// kept a frame for, nor anything above, is moved while it is in use.
class KeptFrames {
public:
  std::optional<RectFrame> frameOf(const Object& object);

private:
  using Frame = std::optional<RectFrame>;
  std::unordered_map<Id, Frame, IdHash, std::equal_to<Id>, BlockAllocator<std::pair<const Id, Frame>>> frames_;
};

}  // namespace layout
}  // namespace eng
