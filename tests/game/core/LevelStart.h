#pragma once
// A returning player (privacy panel and tutorial behind them) a few seconds into a level of the
// real scene, with a rewarded video loaded and ready, or with none to be had: then no rewarded ad
// fills and the secondary network never starts, for as long as `noVideo` stands.
#include <gtest/gtest.h>

#include <optional>

#include "game/ads/AdsRig.h"
#include "support/GameFixture.h"

namespace test {

inline void startPlaying(GameFixture& f, int level, int gems, bool video,
                         std::optional<game::AdsConfigOverride>& noVideo) {
  f.prefs().setFloat("versionControl", 1.2f);
  f.prefs().setInt("privacyPolicy", 1);
  f.prefs().setInt("tutMode", 0);
  f.prefs().setInt("Level", level);
  f.prefs().setInt("diamonds", gems);
  noVideo.reset();
  if (!video) noVideo.emplace("primaryNetwork.rewarded.fill = no\nsecondaryNetwork.initFailure = InternalError");
  f.startGame();
  game::AdsManager& ads = game::AdsManager::Instance();
  if (video) {
    ads.startRoutine(ads.RequestRewardBasedVideo(0));
    ASSERT_TRUE(runFor(f, [&] { return ads.RewardIsAvailable(); }, 2)) << "no video loaded";
  }
  f.gm().tapToPlay();
  f.runUntil(f.engine.time.unscaledTime + 3.0);
  ASSERT_TRUE(f.gm().isPlaying);
}

}  // namespace test
