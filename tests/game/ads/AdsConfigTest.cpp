// The ads configuration file: the shipped defaults, and what a faulty line does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdsConfig.h"

namespace {

// Checks both ways into the ads configuration. loadAdsConfig yields the shipped values with any
// live AdsConfigOverride on top, while read applies a text line by line to an existing AdsConfig.
// Faulty lines do not stop the reading: each adds a message to problems, and the other lines still
// change the fields.
TEST(AdsConfigTest, TheShippedFileSetsEveryIdAndFillsEverythingAfterAShortLatency) {
  eng::Log log;
  const game::AdsConfig c = game::loadAdsConfig(log);
  // The message after << is evaluated only when the check fails, so front is never called on an
  // empty list.
  EXPECT_TRUE(c.problems.empty()) << c.problems.front();
  for (const std::string* id : {&c.myPrimaryBannerID1, &c.myPrimaryBannerID2, &c.myPrimaryIntersID,
                                &c.myPrimaryRewardedID, &c.mySecondaryGameID, &c.mySecondaryinterID,
                                &c.mySecondaryRewadedID, &c.testPrimaryBannerID1, &c.testPrimaryBannerID2,
                                &c.testPrimaryIntersID, &c.testPrimaryRewardedID})
    EXPECT_FALSE(id->empty());
  EXPECT_FALSE(c.TestAds);
  EXPECT_EQ(c.myBannerPosition, game::BannerPos::Bottom);
  for (const eng::ads::Behaviour* b : {&c.primaryNetwork, &c.secondaryNetwork}) {
    EXPECT_FALSE(b->raises);
    // Other tests count on short waits: AdsManagerTest expects the video asked for at 12 s to be
    // loaded by 13 s.
    EXPECT_LE(b->latency, 1.0);
    for (const char* unit : {"banner", "rectangle", "interstitial", "rewarded"}) EXPECT_TRUE(b->unit(unit).fill);
  }
  EXPECT_TRUE(c.secondaryNetwork.unit(c.mySecondaryRewadedID).video);
  EXPECT_EQ(c.primaryNetwork.sampleUnits.count(c.testPrimaryRewardedID), 1u) << "the network knows its samples";
}

TEST(AdsConfigTest, EachLineThatCannotBeReadIsReportedAndTheOthersStillApply) {
  // Messages start with the source name and line number, here x:1. Under a network prefix the
  // unknown key is named without that prefix, as in 'rewarded.colour'.
  struct Row {
    const char* line;
    const char* problem;  // empty: read
  };
  // The rows that must be read also cover leading spaces, spaces around the equals sign and a
  // trailing comment.
  const Row rows[] = {
      {"TestAds = true", ""},
      {"myBannerPosition = Top", ""},
      {"  primaryNetwork.rewarded.fill = no   # a comment", ""},
      {"secondaryNetwork.sn-reward-video.showFailure = PlaybackFailed", ""},
      {"primaryNetwork.latency = 2.5", ""},
      {"TestAds = maybe", "x:1: 'maybe' is not true or false"},
      {"myBannerPosition = Left", "x:1: 'Left' is not Top or Bottom"},
      {"primaryNetwork.latency = soon", "x:1: 'soon' is not a number of seconds from 0 to 3600"},
      {"primaryNetwork.latency = -1", "x:1: '-1' is not a number of seconds from 0 to 3600"},
      {"primaryNetwork.rewarded.fill = often", "x:1: 'often' is not yes or no"},
      {"primaryNetwork.rewarded.showFailure = Boom",
       "x:1: 'Boom' is not one of none, NoFill, Timeout, InvalidRequest, NotInitialized, NotReady, AlreadyShowing, "
       "PlaybackFailed, InternalError"},
      {"primaryNetwork.rewarded.colour = red", "x:1: unknown key 'rewarded.colour'"},
      {"myPrimaryBanner = x", "x:1: unknown key 'myPrimaryBanner'"},
      {"just words", "x:1: no '=' in 'just words'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // A fresh config for each row, so that exactly one problem can be expected.
    game::AdsConfig c;
    c.read(row.line, "x");
    // Looks at the first character: an empty text means that the line must be accepted.
    if (*row.problem) {
      ASSERT_EQ(c.problems.size(), 1u);
      EXPECT_EQ(c.problems[0], row.problem);
    } else {
      EXPECT_TRUE(c.problems.empty()) << c.problems.front();
    }
  }
  game::AdsConfig c;
  // The fault is on the second of five lines, so the settings checked below lie on both sides of
  // it.
  c.read("TestAds = true\nnonsense\nprimaryNetwork.rewarded.fill = no\nsecondaryNetwork.sn-reward-video.showFailure = PlaybackFailed\nmyBannerPosition = Top", "f");
  ASSERT_EQ(c.problems.size(), 1u);
  // rfind with position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(c.problems[0].rfind("f:2: ", 0), 0u) << "the file and line of the fault";
  EXPECT_TRUE(c.TestAds);
  EXPECT_FALSE(c.primaryNetwork.unit("rewarded").fill);
  EXPECT_EQ(c.secondaryNetwork.unit("sn-reward-video").showFailure, eng::ads::AdError::PlaybackFailed);
  EXPECT_EQ(c.myBannerPosition, game::BannerPos::Top);
}

TEST(AdsConfigTest, AnOverrideComesAfterTheFilesAndGoesWithItsScope) {
  eng::Log log;
  {
    // Needs a name: an unnamed temporary would be gone before the load on the next line.
    game::AdsConfigOverride over("primaryNetwork.raises = yes");
    EXPECT_TRUE(game::loadAdsConfig(log).primaryNetwork.raises);
  }
  // Loads again from scratch, which shows that the override left nothing behind.
  EXPECT_FALSE(game::loadAdsConfig(log).primaryNetwork.raises);
}

}  // namespace
