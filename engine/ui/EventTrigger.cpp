#include "engine/ui/EventTrigger.h"

namespace eng {

uint32_t EventTrigger::pointerEvents() const {
  uint32_t k = 0;
  // The release and the click come back only to the object that took the press, so a trigger
  // for any of the three takes all three.
  if (!pointerDown.empty() || !pointerUp.empty() || !pointerClick.empty())
    k |= kPointerDown | kPointerUp | kPointerClick;
  // A drag needs its start and its moves delivered, whichever of the three is bound.
  if (!beginDrag.empty() || !drag.empty() || !endDrag.empty()) k |= kBeginDrag | kDrag | kEndDrag;
  return k;
}

}  // namespace eng
