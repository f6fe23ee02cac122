#pragma once
// The claim panel of the daily rewards: one cell per day of the cycle, a claim control and a
// line that says what is on offer or how long until the next reward.
//
// Each day cell may hold a child "Claimed" (a tick over a day already paid in this cycle) and a
// child "Today" (the frame around the day a claim pays, or paid today). The panel rewrites them
// every frame from the facility, so a claim made elsewhere, or midnight passing while the panel
// is open, shows at once. The claim control is interactable only while there is something to
// claim, so a quick double tap cannot claim twice.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class Button;
class DailyRewards;
class Label;

class DailyRewardsPanel : public ComponentOf<DailyRewardsPanel> {
public:
  // --- scene data ---
  Ref<DailyRewards> rewards;
  std::vector<ObjectRef> days;  // the day cells, day 0 first
  Ref<Button> claimButton;
  Ref<Label> statusText;
  std::string readyText = "Your reward is waiting!";
  std::string waitText = "Next reward in ";  // followed by hh:mm:ss

  // --- lifecycle ---
  void onEnable() override;
  void update() override;

  // --- operations ---
  void ClaimToday();

  std::span<const Operation> operations() const override;

private:
  void refresh();
};

// "05:07:09": a countdown as hours, minutes and seconds.
std::string formatCountdown(int64_t seconds);

}  // namespace eng
