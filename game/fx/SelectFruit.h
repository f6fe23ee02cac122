#pragma once
// A test picker of the fruit kind: one button per kind sets the index.
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

class SelectFruit : public eng::ComponentOf<SelectFruit> {
public:
  int32_t index = 0;

  void Apple() { index = 0; }
  void Orange() { index = 1; }
  void Kiwi() { index = 2; }
  void Lemon() { index = 3; }
  void Watermelon() { index = 4; }
  void Pineapple() { index = 5; }

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
