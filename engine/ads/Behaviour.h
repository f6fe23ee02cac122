#pragma once
// How one of our networks behaves: whether each unit fills, how long answers take, which loads
// and shows fail, and whether every call raises. Players and tests choose it through the ads
// configuration file (keys below, after the network's prefix); the defaults fill everything after
// a short latency.
//
//   latency = 0.4               seconds of unscaled time before any answer
//   raises = no                 yes: every call into the network raises AdNetworkError
//   initFailure = none          an AdError name: the (secondary) network fails to initialize
//   videoSeconds = 10           how long a video plays before it counts as watched
//   interstitialSeconds = 5     how long an interstitial stands before it counts as seen
//   rewardAmount = 1            what a watched rewarded video reports (primary network)
//   rewardType = reward
//   sampleUnits = a, b          the network's published sample units: they serve test ads
//   UNIT.fill = yes             no: every load of UNIT answers NoFill
//   UNIT.loadFailure = none     an AdError name: every load of UNIT fails with it
//   UNIT.showFailure = none     an AdError name: every show of UNIT fails with it
//   UNIT.video = no             yes: UNIT plays as a rewarded video (secondary placements)
//
// UNIT is a kind of the primary network (banner, rectangle, interstitial, rewarded) or a
// placement id of the secondary network.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"

namespace eng::ads {

struct UnitBehaviour {
  bool fill = true;
  std::optional<AdError> loadFailure;
  std::optional<AdError> showFailure;
  bool video = false;
};

struct Behaviour {
  double latency = 0.4;
  bool raises = false;
  std::optional<AdError> initFailure;
  double videoSeconds = 10;
  double interstitialSeconds = 5;
  double rewardAmount = 1;
  std::string rewardType = "reward";
  std::set<std::string> sampleUnits;
  std::map<std::string, UnitBehaviour, std::less<>> units;

  const UnitBehaviour& unit(std::string_view name) const;
  // One "key = value" of the list above; returns what is wrong with it, or nothing.
  std::string set(std::string_view key, std::string_view value);
};

}  // namespace eng::ads
