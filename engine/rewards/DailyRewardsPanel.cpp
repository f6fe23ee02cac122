/*
 * Keeps a row of day cells, a claim button and a status line in step with a DailyRewards
 * component. Enabling, every frame's update and ClaimToday all end in the same refresh, which
 * reads the facility and overwrites the widgets, so the panel holds no streak state of its own.
 */
#include "engine/rewards/DailyRewardsPanel.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace eng {

std::span<const Operation> DailyRewardsPanel::operations() const {
  static constexpr Operation ops[] = {op<&DailyRewardsPanel::ClaimToday>("ClaimToday")};
  return ops;
}

void DailyRewardsPanel::onEnable() {
  if (!rewards)
    Engine::get().log.line("config fault: DailyRewardsPanel on \"" + object().path() +
                           "\" has no facility; set `rewards` to the DailyRewards it shows");
  refresh();
}

void DailyRewardsPanel::update() { refresh(); }

void DailyRewardsPanel::ClaimToday() {
  if (rewards) rewards->claim();
  refresh();
}

void DailyRewardsPanel::refresh() {
  if (!rewards) return;
  const std::optional<int> claimable = rewards->claimableDay();
  const int current = rewards->currentDay();
  for (size_t i = 0; i < days.size(); ++i) {
    // An unset cell still uses up its index, so the cells after it keep their days.
    if (!days[i]) continue;
    const int day = int(i);
    // Days before the current one are paid in this cycle; so is the current one once claimed.
    const bool paid = day < current || (day == current && !claimable);
    if (Object* tick = days[i]->find("Claimed")) tick->setActive(paid);
    if (Object* frame = days[i]->find("Today")) frame->setActive(day == current);
  }
  if (claimButton) claimButton->interactable = claimable.has_value();
  if (statusText) statusText->text = claimable ? readyText : waitText + formatCountdown(rewards->secondsToNextClaim());
}

std::string formatCountdown(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  // 18429 seconds gives 5 hours, 307 % 60 = 7 minutes and 9 seconds: "05:07:09". Hours do not wrap
  // at 24.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                (long long)(seconds % 60));
  return text;
}

}  // namespace eng
