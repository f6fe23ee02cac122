#pragma once
// Gives a backdrop sprite a picture drawn at random from a list, when the scene asks for it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class ChangeBackground : public eng::ComponentOf<ChangeBackground> {
public:
  eng::Ref<eng::SpriteRenderer> sr;  // its own, taken on creation
  std::vector<std::string> bg;       // backdrop pictures, art catalogue names

  void awake() override;
  void ChangeBG();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
