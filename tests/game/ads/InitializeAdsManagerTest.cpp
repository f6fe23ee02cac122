// The scene's ad configuration: which ids reach the ad manager under the test switch, what a
// reload changes, and the forwarders the test controls call.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/AdsRig.h"
#include "game/ads/InitializeAdsManager.h"

namespace {

struct InitializeAdsManagerTest : test::EngineFixture {
  test::AdsRig rig{"primaryNetwork.videoSeconds = 2"};
  game::AdsConfig& cfg = rig.config;

  // The component as the scene builder makes it, woken as a load wakes it.
  game::InitializeAdsManager& configure(bool testAds, const std::string& suffix = "") {
    world().beginBuild();
    auto& c = world().create("InitializeAdsManager").add<game::InitializeAdsManager>();
    c.myPrimaryBannerID1 = cfg.myPrimaryBannerID1 + suffix;
    c.myPrimaryBannerID2 = cfg.myPrimaryBannerID2 + suffix;
    c.myPrimaryIntersID = cfg.myPrimaryIntersID + suffix;
    c.myPrimaryRewardedID = cfg.myPrimaryRewardedID + suffix;
    c.mySecondaryGameID = cfg.mySecondaryGameID;
    c.mySecondaryinterID = cfg.mySecondaryinterID;
    c.mySecondaryRewadedID = cfg.mySecondaryRewadedID;
    c.TestAds = testAds;
    c.setSampleUnits({cfg.testPrimaryBannerID1, cfg.testPrimaryBannerID2, cfg.testPrimaryIntersID,
                      cfg.testPrimaryRewardedID});
    world().endBuild();
    return c;
  }
  game::AdsManager& ads() { return rig.ads; }
  size_t logged(std::string_view line) const { return engine.log.count(line); }
};

TEST_F(InitializeAdsManagerTest, TheTestSwitchSendsThePrimaryNetworksSampleUnitsAndKeepsTheSecondarysIds) {
  struct Row {
    bool testAds;
    std::string banner, rectangle, interstitial, rewarded;
  };
  const Row rows[] = {
      {false, cfg.myPrimaryBannerID1, cfg.myPrimaryBannerID2, cfg.myPrimaryIntersID, cfg.myPrimaryRewardedID},
      {true, cfg.testPrimaryBannerID1, cfg.testPrimaryBannerID1, cfg.testPrimaryIntersID, cfg.testPrimaryRewardedID},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.testAds ? "test ads" : "release ads");
    configure(row.testAds);
    EXPECT_EQ(ads().PrimaryBannerID, row.banner);
    EXPECT_EQ(ads().RectBannerID, row.rectangle) << "the medium rectangle uses the sample banner";
    EXPECT_EQ(ads().PrimaryIntersID, row.interstitial);
    EXPECT_EQ(ads().myPrimaryRewardedID, row.rewarded);
    EXPECT_EQ(ads().SecondaryGameID, cfg.mySecondaryGameID);
    EXPECT_EQ(ads().SecondaryinterID, cfg.mySecondaryinterID);
    EXPECT_EQ(ads().SecondaryRewadedID, cfg.mySecondaryRewadedID);
  }
  // The sample units are all different from the release ones, and the network serves them as tests.
  EXPECT_NE(cfg.testPrimaryBannerID1, cfg.myPrimaryBannerID1);
  runUntil(2);
  ads().ShowBanner();
  frame();
  ASSERT_TRUE(world().find("AdsCanvas/BannerBottom"));
  EXPECT_TRUE(world().find("AdsCanvas/BannerBottom/TestBadge")) << "a sample unit's ad is marked as a test";
}

TEST_F(InitializeAdsManagerTest, AReloadRewritesTheIdsForLaterRequestsAndStartsNothingAgain) {
  configure(false);
  runUntil(3);
  configure(false, "-next");  // the scene loaded again
  runUntil(20);
  EXPECT_EQ(logged("RequestBanner"), 1u);
  EXPECT_EQ(logged("InitializeSecondaryAds"), 1u);
  EXPECT_EQ(ads().PrimaryIntersID, cfg.myPrimaryIntersID + "-next");
}

TEST_F(InitializeAdsManagerTest, EachForwarderLogsItsNameAndTheRewardedOnesOnlyWhenTheirVideoIsReady) {
  auto& c = configure(false);
  // Before anything has loaded, the two rewarded forwarders say and ask nothing.
  c.ShowPrimaryRewarded();
  c.ShowSecondaryRewarded();
  EXPECT_EQ(logged("ShowPrimaryRewarded"), 0u);
  EXPECT_EQ(logged("ShowSecondaryRewarded"), 0u);
  EXPECT_EQ(ads().rewardType, -1) << "nothing was requested";

  runUntil(13);
  struct Row {
    const char* name;
    void (game::InitializeAdsManager::*call)();
  };
  const Row rows[] = {
      {"ShowBanner", &game::InitializeAdsManager::ShowBanner},
      {"HideBanner", &game::InitializeAdsManager::HideBanner},
      {"ShowBannerRectangle", &game::InitializeAdsManager::ShowBannerRectangle},
      {"HideBannerRectangle", &game::InitializeAdsManager::HideBannerRectangle},
      {"HideAllAds", &game::InitializeAdsManager::HideAllAds},
      {"ShowSecondaryInters", &game::InitializeAdsManager::ShowSecondaryInters},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = logged(row.name);
    (c.*row.call)();
    EXPECT_EQ(logged(row.name), before + 1);
  }
  test::watchAd(*this);

  // The rewarded forwarders pay a hundred coins for a video watched to the end.
  for (auto call : {&game::InitializeAdsManager::ShowPrimaryRewarded, &game::InitializeAdsManager::ShowSecondaryRewarded}) {
    const int coins = engine.settings.getInt("coins");
    (c.*call)();
    EXPECT_EQ(ads().rewardType, 0);
    test::watchAd(*this);
    EXPECT_EQ(engine.settings.getInt("coins"), coins + 100);
  }
}

}  // namespace
