/*
 * Adds a claimed day's reward to the stored "jugFilled", the count MyGameManager raises for each
 * full jug. onEnable() and onDisable() share one token, so a repeated call to either does nothing.
 */
#include "game/second_game/ui/DailyClaimListener.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/scene/Object.h"

namespace game {

void DailyClaimListener::onEnable() {
  if (token_) return;
  token_ = eng::DailyRewards::subscribe([self = eng::Ref<DailyClaimListener>(this)](int day) {
    if (self) self->claimed(day);
  });
}

void DailyClaimListener::onDisable() {
  if (!token_) return;
  eng::DailyRewards::unsubscribe(token_);
  token_ = 0;
}

void DailyClaimListener::claimed(int day) {
  eng::Engine& e = eng::Engine::get();
  // The amount comes from the facility, so without it the claim is logged and nothing is added.
  if (!rewards) {
    e.log.line("config fault: DailyClaimListener on \"" + object().path() + "\" cannot pay day " + std::to_string(day) +
               "; set `rewards` to the DailyRewards facility");
    return;
  }
  const eng::DailyReward reward = rewards->reward(day);
  e.log.line(reward.unit);
  e.log.line(std::to_string(reward.amount));
  e.settings.addIntSaturating("jugFilled", reward.amount);
}

}  // namespace game
