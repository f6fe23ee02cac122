#pragma once
// Snaps the run's level list, a horizontal scroll view, onto one of four pages once the player
// lets go. While a finger is down the view scrolls freely; from the release on, every physics
// step moves the content a step toward the page whose zone it is in and, once it is within a
// unit of the page, puts it exactly there.
//
// The pages and their zones suit the level list's layout: content x below -320 belongs to the
// page at -544, -320 up to 0 to -145, 0 up to 400 to 240, and 400 on to 580. A step larger than
// the one-unit band can carry the content over the band and back within one physics step; it
// then rests just outside the band, less than a step from its page, where nobody sees the
// difference.
//
// The step is the snap speed times the smoothed frame time, so a frame that hitches does not
// throw the content a long way at once. The content's x is logged when a step moves it (a
// content at rest says nothing, so the log does not fill up while the list stands still).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class ScrollRect;
}

namespace game {

class scrollRectScript : public eng::ComponentOf<scrollRectScript> {
public:
  struct Page {
    float zoneFrom;  // content x from which this page is chosen (inclusive)
    float value;
    float bandLow, bandHigh;
  };
  // In zone order; the first page's zone reaches down without end.
  static constexpr Page kPages[] = {
      {-1e30f, -544.f, -544.f, -543.f},
      {-320.f, -145.f, -146.f, -145.f},
      {0.f, 240.f, 240.f, 241.f},
      {400.f, 580.f, 580.f, 581.f},
  };
  static const Page& pageFor(float contentX);

  // --- scene data ---
  bool drag = false;  // snapping under way (after a release)
  float currentPos = 0;
  eng::Ref<eng::ScrollRect> scr;
  float speed = 0;   // canvas units per second of smoothed frame time
  float smooth = 0;  // the step of the current snap

  // --- lifecycle ---
  void update() override;
  void fixedUpdate() override;

  // --- operations ---
  void mouseDn();
  void mouseUp();
  void swap_store();

  std::span<const eng::Operation> operations() const override;

  double smoothedFrameTime() const { return smoothedDt_; }

private:
  void observeFrameTime();

  double smoothedDt_ = -1;  // none observed yet
};

}  // namespace game
