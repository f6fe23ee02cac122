#include "engine/rewards/DailyRewards.h"

#include <map>

#include "engine/core/Engine.h"

namespace eng {

namespace {

constexpr int64_t kMillisPerDay = 24LL * 60 * 60 * 1000;

struct Report {
  int nextToken = 1;
  std::map<int, DailyRewards::ClaimHandler> handlers;  // by token: subscription order
};

Report& report() {
  static Report r;
  return r;
}

// Floor division, so a moment before 1970 still falls on its own day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int DailyRewards::subscribe(ClaimHandler handler) {
  const int token = report().nextToken++;
  report().handlers.emplace(token, std::move(handler));
  return token;
}

void DailyRewards::unsubscribe(int token) { report().handlers.erase(token); }

size_t DailyRewards::listeners() { return report().handlers.size(); }

std::span<const Operation> DailyRewards::operations() const {
  static constexpr Operation ops[] = {op<&DailyRewards::Claim>("Claim")};
  return ops;
}

int64_t DailyRewards::dayNumber(const LocalDateTime& t) { return floorDiv(toEpochMillis(t), kMillisPerDay); }

int64_t DailyRewards::today() const {
  const Engine& e = Engine::get();
  return dayNumber(e.platform.now(e.time.unscaledTime));
}

int DailyRewards::currentDay() const {
  const SettingsStore& prefs = Engine::get().settings;
  if (rewards.empty() || !prefs.hasKey(kLastClaimDayKey)) return 0;
  const int64_t last = prefs.getInt(kLastClaimDayKey);
  const int64_t now = today();
  // A missed day restarts the cycle; today's claim taken (or a clock set back) leaves the day
  // that was paid on show.
  if (now > last + 1) return 0;
  const int next = prefs.getInt(kNextDayKey);
  const int n = int(rewards.size());
  const int wrapped = ((next % n) + n) % n;
  if (now == last + 1) return wrapped;
  return (wrapped + n - 1) % n;
}

std::optional<int> DailyRewards::claimableDay() const {
  if (rewards.empty()) return std::nullopt;
  const SettingsStore& prefs = Engine::get().settings;
  if (!prefs.hasKey(kLastClaimDayKey)) return 0;
  const int64_t last = prefs.getInt(kLastClaimDayKey);
  if (today() <= last) return std::nullopt;
  return currentDay();
}

bool DailyRewards::claim() {
  const std::optional<int> day = claimableDay();
  if (!day) return false;
  SettingsStore& prefs = Engine::get().settings;
  prefs.setInt(kLastClaimDayKey, int32_t(today()));
  prefs.setInt(kNextDayKey, (*day + 1) % int(rewards.size()));
  // A handler may subscribe or unsubscribe others (a panel closing on payment): call the ones
  // there when the claim was made.
  const std::map<int, ClaimHandler> handlers = report().handlers;
  for (const auto& [token, handler] : handlers) handler(*day);
  return true;
}

void DailyRewards::Claim() {
  if (!claim()) Engine::get().log.line("daily rewards: today's reward is already claimed");
}

DailyReward DailyRewards::reward(int day) const {
  if (day < 0 || size_t(day) >= rewards.size()) return {};
  return rewards[size_t(day)];
}

int64_t DailyRewards::secondsToNextClaim() const {
  const Engine& e = Engine::get();
  const int64_t now = toEpochMillis(e.platform.now(e.time.unscaledTime));
  const int64_t midnight = (floorDiv(now, kMillisPerDay) + 1) * kMillisPerDay;
  return (midnight - now + 999) / 1000;
}

}  // namespace eng
