#pragma once
// Daily rewards: one reward a calendar day, claimed by the player, in a fixed cycle of days.
//
// The facility keeps the streak in the settings store under its own keys: the local day of the
// last claim and the index of the next day to pay. Claiming on the day after the last claim
// moves along the cycle (and wraps to the first day after the last); a day missed starts the
// cycle again at the first day. A wall clock that reads earlier than the last claim (the player
// set the device back) allows no claim until the clock passes that day again, so winding the
// clock back and forth pays nothing extra.
//
// The facility knows nothing of what a reward is worth to a game: a reward is a unit name and an
// amount. Every claim is reported, by its day index, to whoever listens on the class-level claim
// report, so a game pays the reward wherever its currency lives. Listeners come and go with the
// scene (a component subscribes when enabled and unsubscribes when disabled); the report holds no
// reference to them beyond their token.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

struct LocalDateTime;

struct DailyReward {
  std::string unit;  // what is paid, as the game names it ("jugs")
  int32_t amount = 0;
};

class DailyRewards : public ComponentOf<DailyRewards> {
public:
  // The store keys of the streak.
  static constexpr const char* kLastClaimDayKey = "dailyRewardsLastDay";
  static constexpr const char* kNextDayKey = "dailyRewardsNextDay";

  // --- scene data ---
  std::vector<DailyReward> rewards;  // the cycle, day 0 first

  // --- class-level claim report ---
  using ClaimHandler = std::function<void(int day)>;
  static int subscribe(ClaimHandler handler);  // returns the token to unsubscribe with
  static void unsubscribe(int token);
  static size_t listeners();

  // --- operations ---
  // The day index that a claim now would pay, or none when today's reward is taken (or the
  // clock reads before the last claim).
  std::optional<int> claimableDay() const;
  // The day index the cycle stands at: what the claim panel shows as "today".
  int currentDay() const;
  // Pays today's reward through the claim report; false when there is nothing to claim.
  bool claim();
  // The reward of a day of the cycle; an index outside it reads as nothing (amount 0).
  DailyReward reward(int day) const;
  // Seconds until the next local midnight, when the next claim opens.
  int64_t secondsToNextClaim() const;

  std::span<const Operation> operations() const override;

  // The local calendar day of a moment, as days since 1970-01-01.
  static int64_t dayNumber(const LocalDateTime& t);

private:
  void Claim();
  int64_t today() const;
};

}  // namespace eng
