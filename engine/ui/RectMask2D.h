#pragma once
// Clips everything below this object to its rectangle: what is clipped away is neither drawn nor
// hit, so a scroll view's items outside its viewport cannot be tapped.
#include "engine/scene/Component.h"

namespace eng {

class RectMask2D : public ComponentOf<RectMask2D> {};

}  // namespace eng
