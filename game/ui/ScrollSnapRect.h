#pragma once
// Turns a scroll view into pages: its content's children are laid side by side one view apart,
// and whatever the player drags, the content glides onto a page. A quick flick turns one page; a
// slow drag settles on the nearest page. The next and previous controls, and flicks, also switch
// the unlock button to the new page's; a slow drag leaves it as it was, since the player has not
// picked anything new.
//
// It sits beside the ScrollRect on the view's object and hears the same drags. The content's last
// child is not a page (the store keeps its selection frame there, so the frame pages along with
// the knives). Positions are the content's anchoredPosition in canvas units.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace game {

class ScrollSnapRect : public eng::ComponentOf<ScrollSnapRect>, public eng::PointerHandler {
public:
  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;        // seconds of unscaled time
  int fastSwipeThresholdDistance = 100;       // canvas units
  float decelerationRate = 10.f;              // a glide covers this times the frame time of the way left each frame
  eng::ObjectRef prevButton, nextButton;      // each with a Button
  std::string unselectedPage, selectedPage;   // sprites of the page icons
  eng::ObjectRef pageSelectionIcons;          // one child per page
  std::vector<eng::ObjectRef> unlockButtons;  // entry p: the unlock button shown on page p
  eng::ObjectRef bottomPanel;

  void start() override;
  void update() override;

  uint32_t pointerEvents() const override { return eng::kBeginDrag | eng::kDrag | eng::kEndDrag; }
  void onBeginDrag(eng::PointerEventData& e) override;
  void onDrag(eng::PointerEventData& e) override;
  void onEndDrag(eng::PointerEventData& e) override;

  void NextScreen();
  void PreviousScreen();

  int pageCount() const { return pageCount_; }
  int currentPage() const { return currentPage_; }

  std::span<const eng::Operation> operations() const override;

private:
  void setPagePositions();
  void setPage(int page);
  void lerpToPage(int page);
  void initPageSelection();
  void selectIcon(int page);
  int nearestPage() const;
  void showUnlockButtonOf(int page);

  eng::Ref<eng::ScrollRect> scrollRect_;
  eng::Ref<eng::RectTransform> viewRect_;
  eng::Ref<eng::RectTransform> container_;
  bool horizontal_ = true;
  int pageCount_ = 0;
  int currentPage_ = 0;
  bool lerp_ = false;
  glm::vec2 lerpTo_{0.f};
  std::vector<glm::vec2> pagePositions_;
  bool dragging_ = false;
  double timeStamp_ = 0;
  glm::vec2 startPosition_{0.f};
  bool showPageSelection_ = false;
  int selectedIcon_ = -1;
  std::vector<eng::Ref<eng::Image>> iconImages_;
  int fastSwipeMax_ = 0;
};

}  // namespace game
