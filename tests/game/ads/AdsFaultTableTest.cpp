// The ad networks failing in every way a real one does, one row each, through the real manager,
// screen and scene loads: whatever a network does, nothing crashes, a video pays at most once,
// and the manager keeps asking again so that the game plays on.
//
// Most faults are network settings (the ads configuration keys). Two are not: an answer handed
// over twice comes from a port in front of the manager's own, and an answer landing after a
// scene reload from reloading the scene while the answer is on its way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AnswerPort.h"
#include "engine/ads/HousePrimaryNetwork.h"
#include "engine/ads/HouseSecondaryNetwork.h"
#include "game/ads/AdsRig.h"

namespace {

// Hands every answer over twice, with the same stamp: a network that calls back twice.
struct TwiceOverPort : eng::ads::AnswerPort {
  std::shared_ptr<eng::ads::AnswerPort> inner;
  explicit TwiceOverPort(std::shared_ptr<eng::ads::AnswerPort> port) : inner(std::move(port)) {}
  void handOver(eng::ads::AnswerStamp stamp, std::function<void()> answer) override {
    inner->handOver(stamp, answer);
    inner->handOver(stamp, std::move(answer));
  }
};

enum class Twist { None, AnswersTwice, ReloadsMeanwhile };

struct FaultRow {
  const char* name;
  const char* settings;  // ads configuration lines over the shipped ones
  Twist twist;
  int coins;  // what asking for one coin video pays in all
};

// Scene 0: one object of its own, gone on every load, beside the manager and the ad screen that stay.
void buildLevel() { eng::Engine::get().world.create("Level"); }

struct AdsFaultTest : test::EngineFixture, ::testing::WithParamInterface<FaultRow> {
  std::unique_ptr<test::AdsRig> rig;

  game::AdsManager& ads() { return rig->ads; }
  double now() const { return engine.time.unscaledTime; }
  int coins() { return engine.settings.getInt("coins"); }
  size_t logged(std::string_view line) const { return engine.log.count(line); }

  void start(const FaultRow& row) {
    engine.scenes.add(0, buildLevel);
    engine.scenes.loadNow(0);
    rig = std::make_unique<test::AdsRig>(row.settings);
    if (row.twist == Twist::AnswersTwice) answerEverythingTwice();
    ads().InitializeAds();
  }

  // The same two networks, with the shipped behaviour and inventory, answering through a port
  // that doubles every answer on its way to the manager's.
  void answerEverythingTwice() {
    auto port = std::make_shared<TwiceOverPort>(ads().answerPort());
    const eng::Ref<eng::ads::AdPresenter> screen(rig->screen);
    auto setup = [&](const eng::ads::Behaviour& behaviour) {
      eng::ads::Creative card;
      card.sponsor = "Orchard Fresh";
      card.headline = "Fresh every morning";
      card.action = "SHOP NOW";
      return eng::ads::HouseSetup{port, [this] { return engine.time.unscaledTime; },
                                  [screen]() -> eng::ads::AdScreen* { return screen.get(); }, {card}, behaviour};
    };
    ads().useNetworks(std::make_shared<eng::ads::HousePrimaryNetwork>(setup(rig->config.primaryNetwork)),
                      std::make_shared<eng::ads::HouseSecondaryNetwork>(setup(rig->config.secondaryNetwork)));
  }

  void reloadScene() {
    engine.scenes.reload();
    frame();
    ASSERT_NE(world().find("Level"), nullptr);
    ASSERT_NE(world().find("AdsManager"), nullptr) << "the manager survives loads";
  }

  // A coin video asked for as the game does; if one comes up it is watched to the end and
  // closed. Answers that arrive while it plays or after it closes may meet a reload.
  bool watchOneCoinVideo(Twist twist) {
    ads().ShowPrimaryRewarded(0);
    if (twist == Twist::ReloadsMeanwhile) reloadScene();  // the show's answer is on its way
    // Long enough for the slowest row's answer.
    if (!test::runFor(*this, [&] { return test::shownAd(*this) != nullptr; }, 12)) return false;
    if (twist == Twist::ReloadsMeanwhile) reloadScene();  // the ad is on screen
    EXPECT_TRUE(test::runFor(*this, [&] { return world().find("AdsCanvas/FullScreenAd/Finished") != nullptr; }, 30));
    test::tapWidget(*this, "AdsCanvas/FullScreenAd/CloseAd");
    if (twist == Twist::ReloadsMeanwhile) reloadScene();  // the reward's answer is on its way
    test::runFor(*this, [] { return false; }, 12);
    return true;
  }
};

TEST_P(AdsFaultTest, NothingCrashesAVideoPaysAtMostOnceAndTheManagerAsksAgain) {
  const FaultRow& row = GetParam();
  start(row);
  runUntil(13);  // every unit has been asked for once

  if (!watchOneCoinVideo(row.twist)) {
    // Nothing came up now: the primary video is asked for again five seconds on, and whatever
    // loads later plays.
    runUntil(now() + 25);
    EXPECT_GE(logged("RequestRewardBasedVideo"), 2u) << "the manager did not ask again";
    if (ads().RewardIsAvailable() || ads().secondaryRewardReady) watchOneCoinVideo(Twist::None);
  }
  EXPECT_EQ(coins(), row.coins);
  if (row.twist == Twist::AnswersTwice) {
    EXPECT_GT(ads().answerPort()->duplicatesDropped(), 0u) << "no answer came twice: the row tests nothing";
  }

  // The game plays on: more frames, more requests, and a second video pays as the first did.
  const int before = coins();
  runUntil(now() + 20);
  watchOneCoinVideo(Twist::None);
  EXPECT_EQ(coins(), before + row.coins);
  runUntil(now() + 5);
  EXPECT_EQ(test::shownAd(*this), nullptr);
  EXPECT_FALSE(ads().watchedReviveVideo || ads().watchedSpinVideo || ads().giveDoubleReward)
      << "a coin video paid something else";
}

const FaultRow kFaults[] = {
    {"NoFill", "primaryNetwork.rewarded.fill = no\nsecondaryNetwork.sn-reward-video.fill = no", Twist::None, 0},
    {"LoadFailure", "primaryNetwork.rewarded.loadFailure = Timeout\nsecondaryNetwork.sn-reward-video.loadFailure = Timeout",
     Twist::None, 0},
    {"PrimaryLoadFailureFallsBackOnTheSecondary", "primaryNetwork.rewarded.loadFailure = InternalError", Twist::None, 100},
    {"ShowFailure", "primaryNetwork.rewarded.showFailure = PlaybackFailed\nsecondaryNetwork.sn-reward-video.showFailure = PlaybackFailed",
     Twist::None, 0},
    {"SecondaryInitializationFailure", "secondaryNetwork.initFailure = InternalError\nprimaryNetwork.rewarded.fill = no",
     Twist::None, 0},
    {"PrimaryRaisesInsideEveryCall", "primaryNetwork.raises = yes", Twist::None, 100},
    {"SecondaryRaisesInsideEveryCall", "secondaryNetwork.raises = yes", Twist::None, 100},
    {"BothRaiseInsideEveryCall", "primaryNetwork.raises = yes\nsecondaryNetwork.raises = yes", Twist::None, 0},
    // Asked for at 6 s and 12 s, loaded only at 15 s and 21 s: the first request finds nothing.
    {"AnswersArriveLate", "primaryNetwork.latency = 9\nsecondaryNetwork.latency = 9", Twist::None, 100},
    {"AnswersArriveAfterASceneReload", "", Twist::ReloadsMeanwhile, 100},
    {"AnswersArriveAfterASceneReloadFromTheSecondary", "primaryNetwork.rewarded.fill = no", Twist::ReloadsMeanwhile, 100},
    {"EveryAnswerArrivesTwice", "", Twist::AnswersTwice, 100},
    {"EveryAnswerOfTheSecondaryArrivesTwice", "primaryNetwork.rewarded.fill = no", Twist::AnswersTwice, 100},
};

INSTANTIATE_TEST_SUITE_P(Faults, AdsFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
