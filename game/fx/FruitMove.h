#pragma once
// A marker on test fruit; it does nothing by itself.
#include "engine/scene/Component.h"

namespace game {

class FruitMove : public eng::ComponentOf<FruitMove> {};

}  // namespace game
