#pragma once
// The advertising settings: the unit ids of both networks (release and the primary network's
// published sample units), the banner position, the test switch, and how our networks behave.
//
// They live in a file of "key = value" lines, '#' starting a comment: assets/ads.cfg holds the
// defaults, a file named by TAMBLOR_ADS_CONFIG may change any of them for one run (players and
// end-to-end tests), and AdsConfigOverride does the same inside a test. Keys are the
// configuration's field names (myPrimaryBannerID1, TestAds, ...) and, for the networks, the keys
// of engine/ads/Behaviour.h after "primaryNetwork." or "secondaryNetwork.". A line that cannot be
// read is reported with its file and line, and the rest still applies.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/Behaviour.h"
#include "game/ads/AdsManager.h"

namespace eng {
class Log;
}

namespace game {

struct AdsConfig {
  BannerPos myBannerPosition = BannerPos::Bottom;
  std::string myPrimaryBannerID1;
  std::string myPrimaryBannerID2;
  std::string myPrimaryIntersID;
  std::string myPrimaryRewardedID;
  std::string mySecondaryGameID;
  std::string mySecondaryinterID;
  std::string mySecondaryRewadedID;
  std::string testPrimaryBannerID1;
  std::string testPrimaryBannerID2;
  std::string testPrimaryIntersID;
  std::string testPrimaryRewardedID;
  bool TestAds = false;
  eng::ads::Behaviour primaryNetwork;
  eng::ads::Behaviour secondaryNetwork;

  // Lines that could not be read, each naming its source and line.
  std::vector<std::string> problems;

  // Reads lines over what is set already; `source` names them in problems.
  void read(std::string_view text, std::string_view source);
};

// The defaults file, then TAMBLOR_ADS_CONFIG's, then the overrides; problems go to the log. The
// primary network publishes the sample ids read here as its sample units.
AdsConfig loadAdsConfig(eng::Log& log);
// Where the defaults are looked for: TAMBLOR_ASSETS, else the first assets/ folder above the
// program, else assets/ in the working folder.
std::string adsConfigPath();

// Lines read after every file for as long as it lives (tests).
class AdsConfigOverride {
public:
  explicit AdsConfigOverride(std::string lines);
  ~AdsConfigOverride();
  AdsConfigOverride(const AdsConfigOverride&) = delete;
  AdsConfigOverride& operator=(const AdsConfigOverride&) = delete;

private:
  std::string previous_;
};

}  // namespace game
