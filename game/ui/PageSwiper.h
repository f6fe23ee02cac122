#pragma once
// Pages the knife grid by dragging the grid panel itself: the panel follows the finger, and on
// release it settles on the next or previous page when the drag covered enough of the screen,
// else back where it was. After every drag the page's dot lights up, the page's unlock button is
// shown and the store previews the page's first knife.
//
// Positions are the panel's anchoredPosition, in canvas units, and "the screen width" is the
// canvas's width: pages lie one canvas apart, which on a letterboxed window is less than the
// window's width, and a window resized between two drags leaves the resting place where it was.
// Drags come in screen pixels and are turned into canvas units.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class Store;

class PageSwiper : public eng::ComponentOf<PageSwiper>, public eng::PointerHandler {
public:
  glm::vec3 panelLocation{0.f};   // canvas units: where the panel rests
  float percentThreshold = 0.2f;  // share of the screen width a drag must cover to turn a page
  float easing = 0.5f;            // seconds of the settling move
  int totalPages = 1;
  int currentPage = 1;                       // 1-based
  std::vector<eng::ObjectRef> dots;          // each with an Image
  std::vector<eng::ObjectRef> unlockButton;  // entry p - 1: the unlock button of page p
  eng::Ref<Store> store;

  void start() override;
  void onDisable() override;

  uint32_t pointerEvents() const override { return eng::kBeginDrag | eng::kDrag | eng::kEndDrag; }
  void onBeginDrag(eng::PointerEventData& e) override;
  void onDrag(eng::PointerEventData& e) override;
  void onEndDrag(eng::PointerEventData& e) override;

  eng::Routine SmoothMove(glm::vec3 startpos, glm::vec3 endpos, float seconds);

private:
  float screenWidth() const;
  glm::vec3 position() const;
  void setPosition(glm::vec3 p);
  void showPage();

  eng::RoutineId settling_;
};

}  // namespace game
