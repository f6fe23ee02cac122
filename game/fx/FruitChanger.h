#pragma once
// Dresses a group of fruit in one look. On creation it picks one fruit model at random and puts a
// copy of it inside every direct child, switching off the child's own quad, its cutting and its
// collider, so the model is what shows and the group is only decoration; the group goes 12 seconds
// later.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class FruitChanger : public eng::ComponentOf<FruitChanger> {
public:
  std::vector<eng::ObjectRef> AllFruits;  // templates of the fruit models

  // The type name of the second game's fruit-cutting component. It is looked up by name so this
  // component switches it off without depending on it.
  static constexpr std::string_view kFruitCutType = "FruitCut";

  void awake() override;
  void ChangeFruitNow();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
