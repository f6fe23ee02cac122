#pragma once
// The ads test widgets' fold: one control opens and closes the column of forwarding controls, so
// a developer can try the ads without the controls standing over play the rest of the time.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AdsTestPanel : public eng::ComponentOf<AdsTestPanel> {
public:
  eng::ObjectRef panel;

  std::span<const eng::Operation> operations() const override;
  void Toggle();
};

}  // namespace game
