#pragma once
// The knife store. (Buying and browsing come with the menus.) knifeSet puts the selected knife's
// sprite on the player's knife already, because play start needs it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Store : public eng::ComponentOf<Store> {
public:
  std::vector<std::string> knife;  // sprite name of every knife, by index
  eng::ObjectRef selectedKnife;
  eng::ObjectRef selectedKnifeGoDown;

  void knifeSet();
};

}  // namespace game
