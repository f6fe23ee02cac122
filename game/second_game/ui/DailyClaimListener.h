#pragma once
// Pays the run's daily rewards: while enabled it listens to the daily-rewards facility's claim
// report, and for every claimed day it adds that day's amount to the stored "jugFilled". The
// unit name and the amount go to the log, as a maintainer checking a payment wants to see them.
//
// The subscription lives exactly as long as the component is enabled, so a scene reload (which
// disables and destroys it) never leaves a handler behind to pay twice. The handler reaches the
// component through a handle, not a pointer.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class DailyRewards;
}

namespace game {

class DailyClaimListener : public eng::ComponentOf<DailyClaimListener> {
public:
  // --- scene data ---
  eng::Ref<eng::DailyRewards> rewards;  // the facility whose days this listener pays

  // --- lifecycle ---
  void onEnable() override;
  void onDisable() override;

  // --- the claim handler ---
  void claimed(int day);

private:
  int token_ = 0;  // 0: not subscribed
};

}  // namespace game
