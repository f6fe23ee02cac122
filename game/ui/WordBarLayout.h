#pragma once
// Keeps the level's word in the middle of the word bar. The bar has a slot for each letter of the
// longest word and the game fills them from the left, so a short word would sit in the left half
// with the right half empty; this shifts the letter layers by half the unused slots.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
}

namespace game {

class WordBarLayout : public eng::ComponentOf<WordBarLayout> {
public:
  // --- scene data ---
  std::vector<eng::Ref<eng::Label>> slots;  // the layer that always shows the whole word
  std::vector<eng::ObjectRef> layers;       // moved together
  float pitch = 96.f;                       // canvas units from one slot to the next

  // --- lifecycle ---
  void lateUpdate() override;

private:
  float shift_ = 0.f;
};

}  // namespace game
