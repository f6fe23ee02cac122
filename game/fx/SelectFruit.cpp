/*
 * Publishes the six kind setters as named operations; the table is static because the returned
 * span only points at it and must outlive the call.
 */
#include "game/fx/SelectFruit.h"

namespace game {

std::span<const eng::Operation> SelectFruit::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&SelectFruit::Apple>("Apple"),           eng::op<&SelectFruit::Orange>("Orange"),
      eng::op<&SelectFruit::Kiwi>("Kiwi"),             eng::op<&SelectFruit::Lemon>("Lemon"),
      eng::op<&SelectFruit::Watermelon>("Watermelon"), eng::op<&SelectFruit::Pineapple>("Pineapple"),
  };
  return ops;
}

}  // namespace game
