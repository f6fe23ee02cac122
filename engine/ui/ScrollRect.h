#pragma once
// A scroll view: content larger than its viewport, moved by dragging and coasting after release.
//
// The content is a child of the viewport (the scroll view's own rectangle unless viewport is set),
// and scrolling moves its anchoredPosition. Clamped keeps the content covering the viewport (content
// smaller than the viewport stays put, aligned by its pivot); Unrestricted lets it go anywhere. After
// a release the content keeps the drag's velocity (canvas units per second), which decays by
// decelerationRate per second of real time, so a fling slows the same in a paused game. A viewport
// with a RectMask2D clips the content, for drawing and for presses alike.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class ScrollRect : public ComponentOf<ScrollRect>, public PointerHandler {
public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  glm::vec2 velocity{0.f};          // canvas units per second

  bool dragging() const { return dragging_; }
  void stopMovement() { velocity = glm::vec2(0.f); }

  void onDisable() override;
  void lateUpdate() override;

  uint32_t pointerEvents() const override { return kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag; }
  void onInitializePotentialDrag(PointerEventData& e) override;
  void onBeginDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;
  void onEndDrag(PointerEventData& e) override;

private:
  RectTransform* viewRect() const;
  // How far the content must move, once moved by `delta`, to be back within the limits.
  glm::vec2 offsetFor(glm::vec2 delta) const;
  void setContentPosition(glm::vec2 position);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.f};
  glm::vec2 contentStart_{0.f};
  glm::vec2 previous_{0.f};
};

}  // namespace eng
