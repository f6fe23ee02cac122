// The ad manager over our real networks: its loading schedule, the fallbacks between the
// networks, the rewards of each code, and what a failing network leaves of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsRig.h"

namespace {

// Runs the real manager inside the engine fixture and judges it by its log lines, its public
// fields, the saved coins and the objects on the ad canvas. start builds the rig from extra
// configuration lines and sets the loading schedule going; until then rig is null and ads() must
// not be called. From there runUntil and frame carry the clock past requests and answers. Expected
// moments are mostly bracketed by 0.05 s on either side, because things happen on whole frames.
struct AdsManagerTest : test::EngineFixture {
  std::unique_ptr<test::AdsRig> rig;

  game::AdsManager& ads() { return rig->ads; }
  // The networks as `extra` lines make them behave, and the schedule started.
  void start(const std::string& extra = "") {
    rig = std::make_unique<test::AdsRig>(extra);
    ads().InitializeAds();
  }
  // Callers pass fragments such as "Request" as well as whole lines.
  size_t logged(std::string_view line) const { return engine.log.count(line); }
  // Unscaled time keeps running at time scale 0, so the tests can wait while the game stands
  // still.
  double now() const { return engine.time.unscaledTime; }
  int coins() { return engine.settings.getInt("coins"); }
  std::string rewardedPlacement() const { return test::shippedAdsConfig().mySecondaryRewadedID; }
  std::string interPlacement() const { return test::shippedAdsConfig().mySecondaryinterID; }
  // Gives an empty string when no full-screen ad is up; otherwise "AD" for an interstitial or
  // "VIDEO AD" for a video.
  std::string shownKind() {
    eng::Object* kind = world().find("AdsCanvas/FullScreenAd/Kind/Text");
    return kind ? kind->get<eng::Label>()->text : "";
  }
};

TEST_F(AdsManagerTest, EveryUnitIsRequestedAtItsDelayOfGameTimeAndNothingWhileTheGameStandsStill) {
  start();
  // The game stands still first: no request goes out however long that lasts.
  engine.time.setTimeScale(0);
  runUntil(20);
  EXPECT_EQ(logged("Request"), 0u);
  engine.time.setTimeScale(1);
  frame();
  // Delays count from here, since the 20 seconds at time scale 0 must not have used up any of
  // them.
  const double t0 = now();

  struct Row {
    const char* routine;
    double delay;
  };
  // Keep the rows in order of delay: the clock only moves forward, so an earlier moment could no
  // longer be checked as not yet reached.
  const Row rows[] = {{"RequestBanner", 1},          {"RequestRectBanner", 2},     {"RequestInterstitial", 4},
                      {"RequestRewardBasedVideo", 6}, {"InitializeSecondaryAds", 8}, {"LoadSecondaryIntersAd", 10},
                      {"LoadSecondaryRewardedAd", 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.routine);
    runUntil(t0 + row.delay - 0.05);
    EXPECT_EQ(logged(row.routine), 0u) << "early";
    runUntil(t0 + row.delay + 0.05);
    EXPECT_EQ(logged(row.routine), 1u);
  }
  // The last request goes out at 12 s, which leaves its answer one second to land.
  runUntil(t0 + 13);
  EXPECT_TRUE(ads().bannerView1 && ads().rectBannerView && ads().interstitial && ads().rewardedAd);
  EXPECT_TRUE(ads().interstitial->isLoaded());
  EXPECT_TRUE(ads().RewardIsAvailable());
  EXPECT_TRUE(ads().secondaryRewardReady);
  for (const std::string& line : std::vector<std::string>{
           "Secondary ads initialization complete.", "HandleRewardedAdLoaded event received",
           "Loading Ad: " + interPlacement(), "Ad Loaded: " + interPlacement(), "Ad Loaded: " + rewardedPlacement()})
    EXPECT_EQ(logged(line), 1u) << line;
}

TEST_F(AdsManagerTest, ASecondInitializationChangesNothing) {
  start();
  runUntil(3);
  ads().InitializeAds();
  // A schedule started again at 3 s would make its last request at 15 s, so running to 20 would
  // reveal any repeat.
  runUntil(20);
  for (const char* routine : {"RequestBanner", "RequestRectBanner", "RequestInterstitial", "RequestRewardBasedVideo",
                              "InitializeSecondaryAds", "LoadSecondaryIntersAd", "LoadSecondaryRewardedAd"})
    EXPECT_EQ(logged(routine), 1u) << routine;
}

TEST_F(AdsManagerTest, WithNoPrimaryInterstitialTheSecondaryIsAskedAndThePrimaryStillComesAgainFiveSecondsLater) {
  start();
  runUntil(2);  // the primary interstitial is requested at 4 s
  ads().ShowPrimaryInterstitial();
  // The fallback is logged within the call itself; the network's refusal needs some frames to come
  // back.
  EXPECT_EQ(logged("Showing Ad: " + interPlacement()), 1u);
  runUntil(2.5);
  // Nothing of the secondary network has loaded yet either: only logged.
  EXPECT_EQ(logged("Error showing Ad Unit " + interPlacement() + ": NotReady - the placement is not loaded"), 1u);
  EXPECT_EQ(test::shownAd(*this), nullptr);
  // The show at 2 s puts its request at 7 s. The one request counted so far is the scheduled one
  // at 4 s.
  runUntil(6.95);
  EXPECT_EQ(logged("RequestInterstitial"), 1u) << "the schedule's own request";
  runUntil(7.05);
  EXPECT_EQ(logged("RequestInterstitial"), 2u) << "the request five seconds after the show";
}

TEST_F(AdsManagerTest, ALoadedPrimaryInterstitialIsShownAndReplaced) {
  start();
  runUntil(5);
  ASSERT_TRUE(ads().interstitial->isLoaded());
  // Remembered because the manager's field will hold a different ad once the replacement has been
  // requested.
  const auto shown = ads().interstitial;
  ads().ShowPrimaryInterstitial();
  // This line is logged when the secondary network is asked, so its absence shows that the primary
  // served the show.
  EXPECT_EQ(logged("Showing Ad: "), 0u);
  test::watchAd(*this);
  runUntil(now() + 5);
  EXPECT_NE(ads().interstitial, shown) << "a fresh interstitial replaces the one shown";
  EXPECT_TRUE(ads().interstitial->isLoaded());
}

TEST_F(AdsManagerTest, ASkippedSecondaryVideoGrantsNothingAndIsNotReloadedSoThePrimaryServesTheNext) {
  // Both networks play three-second videos, so leaving after one second is clearly too early.
  start("secondaryNetwork.videoSeconds = 3\nprimaryNetwork.videoSeconds = 3");
  runUntil(13);
  ASSERT_TRUE(ads().secondaryRewardReady);
  const int before = coins();
  ads().ShowSecondaryRewardedAd(0);
  // The flag falls as soon as the show is requested, before any answer.
  EXPECT_FALSE(ads().secondaryRewardReady);
  test::watchAd(*this, 1.0);
  EXPECT_EQ(coins(), before);
  // A completed video would bring a new load after two seconds, so five are enough to see that
  // none comes.
  runUntil(now() + 5);
  EXPECT_EQ(logged("LoadSecondaryRewardedAd"), 1u) << "only the schedule's load";
  EXPECT_FALSE(ads().secondaryRewardReady);

  // The same call as before, but with the secondary placement not ready the manager turns to the
  // primary video.
  ads().ShowSecondaryRewardedAd(0);
  test::watchAd(*this);
  EXPECT_EQ(logged("HandleRewardedAdOpening event received"), 1u) << "the primary network played it";
  // The network reports an amount of 1 while the player gets 100 coins: the payment follows the
  // code passed to the show, not the network's amount.
  EXPECT_EQ(logged("HandleRewardedAdRewarded event received for 1 reward"), 1u);
  EXPECT_EQ(coins(), before + 100);
}

TEST_F(AdsManagerTest, AWatchedVideoGrantsWhatItsCodeSaysAndNothingElse) {
  start("secondaryNetwork.videoSeconds = 2");
  struct Row {
    int code;
    int coins;
    bool spin, revive, doubled;
  };
  // Code 0 pays 100 coins, 1 sets the spin flag, 2 the revive flag and 3 the double reward. The
  // codes -1 and 7 check that anything else pays nothing, even for a video watched to the end.
  const Row rows[] = {
      {-1, 0, false, false, false}, {0, 100, false, false, false}, {1, 0, true, false, false},
      {2, 0, false, true, false},   {3, 0, false, false, true},    {7, 0, false, false, false},
  };
  runUntil(12);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // The placement comes back two seconds after each completed video.
    ASSERT_TRUE(test::runFor(*this, [&] { return ads().secondaryRewardReady; }, 5));
    // Cleared so that a flag found set below can only come from this row's video.
    ads().watchedSpinVideo = ads().watchedReviveVideo = ads().giveDoubleReward = false;
    const int before = coins();
    // Compared as a difference, because the log keeps the lines of earlier rows.
    const size_t completed = logged("Secondary rewarded ad completed");
    ads().ShowSecondaryRewardedAd(row.code);
    test::watchAd(*this);
    EXPECT_EQ(logged("Secondary rewarded ad completed"), completed + 1);
    EXPECT_EQ(coins() - before, row.coins);
    EXPECT_EQ(ads().watchedSpinVideo, row.spin);
    EXPECT_EQ(ads().watchedReviveVideo, row.revive);
    EXPECT_EQ(ads().giveDoubleReward, row.doubled);
    EXPECT_EQ(ads().rewardType, row.code) << "the code stays until the next request";
  }
}

TEST_F(AdsManagerTest, AFailedShowOfTheRewardedPlacementFallsBackOnALoadedPrimaryInterstitial) {
  // The key is put together from the shipped placement name, so the failure hits just that
  // placement and its load still succeeds.
  start("secondaryNetwork." + rewardedPlacement() + ".showFailure = PlaybackFailed");
  runUntil(13);
  ads().ShowSecondaryRewardedAd(2);
  const std::string failure =
      "Error showing Ad Unit " + rewardedPlacement() + ": PlaybackFailed - the placement is set to fail its shows";
  ASSERT_TRUE(test::runFor(*this, [&] { return logged(failure) == 1; }, 1));
  // The five seconds to the next interstitial request are measured from the failure, not from the
  // original call.
  const double failedAt = now();
  ASSERT_TRUE(test::runFor(*this, [&] { return test::shownAd(*this) != nullptr; }, 1));
  EXPECT_EQ(shownKind(), "AD") << "the interstitial, not a video";
  runUntil(failedAt + 4.95);
  EXPECT_EQ(logged("RequestInterstitial"), 1u);
  runUntil(failedAt + 5.05);
  EXPECT_EQ(logged("RequestInterstitial"), 2u) << "asked for again five seconds after the fallback";
  test::watchAd(*this);
  // The request carried code 2, which would have set this flag had a video been completed.
  EXPECT_FALSE(ads().watchedReviveVideo) << "an interstitial pays nothing";
}

TEST_F(AdsManagerTest, NoVideoIsOfferedWhileThePrimaryOneLoadsEvenWithTheSecondaryReady) {
  start("primaryNetwork.latency = 8");  // asked for at 6 s, loaded at 14 s
  runUntil(13);
  ASSERT_TRUE(ads().secondaryRewardReady);
  // The ad object exists from the request on but is not loaded yet. That state alone keeps
  // RewardIsAvailable false, whatever the secondary has ready.
  ASSERT_TRUE(ads().rewardedAd);
  EXPECT_FALSE(ads().RewardIsAvailable());
  runUntil(13.95);
  EXPECT_FALSE(ads().RewardIsAvailable());
  runUntil(14.05);
  EXPECT_TRUE(ads().RewardIsAvailable());
}

TEST_F(AdsManagerTest, APrimaryFirstRequestWithNothingLoadedThereGoesToTheSecondaryAndAsksAgainInFiveSeconds) {
  start("primaryNetwork.rewarded.fill = no");
  runUntil(13);
  EXPECT_EQ(logged("RequestRewardBasedVideo"), 1u);
  ads().ShowPrimaryRewarded(0);
  // The cleared flag shows, before anything appears on screen, that the secondary video was used.
  EXPECT_FALSE(ads().secondaryRewardReady);
  ASSERT_TRUE(test::runFor(*this, [&] { return test::shownAd(*this) != nullptr; }, 1));
  EXPECT_EQ(shownKind(), "VIDEO AD");
  // The request follows five seconds after the call at 13 s, and nothing here closes the video in
  // the meantime.
  runUntil(13 + 5.1);
  EXPECT_EQ(logged("RequestRewardBasedVideo"), 2u);
}

TEST_F(AdsManagerTest, AVideoCountsDownOnRealTimeWhileTheGameStandsStill) {
  start("primaryNetwork.videoSeconds = 4");
  runUntil(7);
  ASSERT_TRUE(ads().RewardIsAvailable());
  engine.time.setTimeScale(0);  // a revive offer holds the game
  ads().ShowPrimaryRewarded(2);
  ASSERT_TRUE(test::runFor(*this, [&] { return test::shownAd(*this) != nullptr; }, 1));
  const double opened = now();
  auto seconds = [&] { return world().find("AdsCanvas/FullScreenAd/Countdown/Seconds")->get<eng::Label>()->text; };
  EXPECT_EQ(seconds(), "4");
  // With half a second left the label still reads 1, so the countdown rounds up.
  runUntil(opened + 3.5);
  EXPECT_EQ(seconds(), "1");
  EXPECT_FALSE(world().find("AdsCanvas/FullScreenAd/Finished"));
  // Just past the four seconds: the countdown gives way to the Finished object.
  runUntil(opened + 4.02);
  EXPECT_TRUE(world().find("AdsCanvas/FullScreenAd/Finished"));
  EXPECT_FALSE(world().find("AdsCanvas/FullScreenAd/Countdown"));
  test::tapWidget(*this, "AdsCanvas/FullScreenAd/CloseAd");
  // Closing only starts the reward's answer on its way, so some frames must pass before the flag
  // is set.
  runUntil(now() + 0.5);
  EXPECT_TRUE(ads().watchedReviveVideo) << "paid at time scale 0";
}

TEST_F(AdsManagerTest, AnswersLandOnTheFirstFrameAtOrAfterTheirMomentWhateverTheFrameLength) {
  start("primaryNetwork.latency = 0.25");
  // Frames of a tenth of a second: the request goes out on the frame at 6 s and is due at 6.25.
  double loadedAt = -1;
  // The bound of 8 s ends the loop if the ad never loads; loadedAt then stays at -1 and the check
  // below fails.
  while (now() < 8 && loadedAt < 0) {
    frame(0.1);
    if (ads().RewardIsAvailable()) loadedAt = now();
  }
  // Due at 6.25, between the frames at 6.2 and 6.3, so it lands on the later one. The tolerance
  // covers the rounding of the added tenths.
  EXPECT_NEAR(loadedAt, 6.3, 1e-6);
}

TEST_F(AdsManagerTest, ANetworkThatRaisesInEveryCallIsLoggedAndTheGameGoesOn) {
  start("primaryNetwork.raises = yes\nsecondaryNetwork.raises = yes");
  runUntil(13);
  // One line for each step shows that an exception in one request does not stop the later ones.
  for (const char* call : {"InitializeAds", "RequestBanner", "RequestRectBanner", "RequestInterstitial",
                           "RequestRewardBasedVideo", "InitializeSecondaryAds", "LoadSecondaryIntersAd",
                           "LoadSecondaryRewardedAd"})
    EXPECT_EQ(logged(std::string("Exception in AdsManager.") + call + ": ad network failed inside "), 1u) << call;
  // Every way in still returns, with nothing granted and nothing shown.
  ads().ShowPrimaryInterstitial();
  ads().ShowSecondaryIntersAd();
  ads().ShowSecondaryRewardedAd(2);
  ads().ShowPrimaryRewarded(0);
  ads().ShowBanner();
  ads().ShowBannerRectangle();
  ads().HideAllAds();
  EXPECT_FALSE(ads().RewardIsAvailable());
  // Runs well past the five seconds after which a show asks again, so the repeated requests raise
  // as well.
  runUntil(30);
  EXPECT_EQ(test::shownAd(*this), nullptr);
  EXPECT_FALSE(ads().watchedReviveVideo);
  EXPECT_EQ(coins(), 0);
}

TEST_F(AdsManagerTest, BannersShowWhereTheirPositionSaysOnlyOnceShown) {
  struct Row {
    game::BannerPos position;
    const char* shown;
    const char* hidden;
  };
  const Row rows[] = {{game::BannerPos::Bottom, "AdsCanvas/BannerBottom", "AdsCanvas/BannerTop"},
                      {game::BannerPos::Top, "AdsCanvas/BannerTop", "AdsCanvas/BannerBottom"}};
  start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    // Removes the previous row's banner. With one still present, ShowBanner would show it at its
    // old place and not request one at the new position.
    ads().DestroyPrimaryBannerTop();
    ads().BannerPosition = row.position;
    ads().ShowBanner();  // none yet: it is requested, hidden
    runUntil(now() + 1.5);
    EXPECT_FALSE(world().find(row.shown)) << "created hidden";
    ads().ShowBanner();
    frame();
    EXPECT_TRUE(world().find(row.shown));
    EXPECT_FALSE(world().find(row.hidden));
    ads().HideBanner();
    // Hiding takes effect within the call, so no frame is needed before looking.
    EXPECT_FALSE(world().find(row.shown));
  }
  // Both rows together have taken at least 3 s, so the rectangle requested at 2 s is there to be
  // shown.
  ads().ShowBannerRectangle();
  EXPECT_TRUE(world().find("AdsCanvas/Rectangle")) << "requested at 2 s, loaded since";
  ads().HideAllAds();
  EXPECT_FALSE(world().find("AdsCanvas/Rectangle"));
}

}  // namespace
