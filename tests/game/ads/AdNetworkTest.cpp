// Our two ad networks on their own, against a recording screen and listener: answers come on the
// worker and land only when the main thread releases them at their moment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdWorker.h"
#include "engine/ads/AnswerPort.h"
#include "engine/ads/HousePrimaryNetwork.h"
#include "engine/ads/HouseSecondaryNetwork.h"

namespace {

using namespace eng::ads;

// Tests the two networks with no engine around them. The fixture owns a clock, and runTo moves it
// frame by frame, first letting the networks settle and then releasing the answers that are due.
// Requests therefore come back through subscriptions or through Recorder at moments the test
// picks. FakeScreen keeps the close callback of the ad it was given until viewerCloses plays the
// viewer's part. Network, screen and fixture share that one clock and one answer queue, so a check
// after a request has to follow a runTo long enough to outlast the latency.
struct FakeScreen : AdScreen {
  std::vector<FullScreenAd> shown;
  std::function<void(bool)> close;
  bool present(const FullScreenAd& ad, std::function<void(bool)> closed, std::function<void()>) override {
    // The held callback doubles as the busy flag: a second ad is refused until viewerCloses has
    // emptied it.
    if (close) return false;
    shown.push_back(ad);
    close = std::move(closed);
    return true;
  }
  bool presenting() const override { return bool(close); }
  void placeBanner(uint64_t, const BannerAd&) override {}
  void setBannerVisible(uint64_t, bool) override {}
  void removeBanner(uint64_t) override {}
  // Call it only while an ad is up, since calling an empty std::function throws.
  void viewerCloses(bool watched) {
    auto c = std::move(close);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    // Doing so before the call means the screen already counts as free while the callback runs.
    close = {};
    c(watched);
  }
};

// Implements all three listener interfaces, so one object can be passed to every call and the
// answers end up in a single list whose order can be compared.
struct Recorder : InitializationListener, LoadListener, ShowListener {
  std::vector<std::string> lines;
  std::thread::id mainThread = std::this_thread::get_id();
  bool offMain = false;
  void add(std::string line) {
    // Sticky: one call from another thread leaves it set for the rest of the test, even after
    // lines has been cleared.
    offMain |= std::this_thread::get_id() != mainThread;
    lines.push_back(std::move(line));
  }
  void onInitializationComplete() override { add("init"); }
  void onInitializationFailed(AdError e, const std::string&) override { add("init failed " + std::string(nameOf(e))); }
  void onAdLoaded(const std::string& p) override { add("loaded " + p); }
  void onFailedToLoad(const std::string& p, AdError e, const std::string&) override {
    add("load failed " + p + " " + std::string(nameOf(e)));
  }
  void onShowFailure(const std::string& p, AdError e, const std::string&) override {
    add("show failed " + p + " " + std::string(nameOf(e)));
  }
  void onShowStart(const std::string& p) override { add("start " + p); }
  void onShowClick(const std::string& p) override { add("click " + p); }
  void onShowComplete(const std::string& p, ShowCompletion s) override {
    add("complete " + p + (s == ShowCompletion::Completed ? " completed" : " skipped"));
  }
};

// A main thread of our own: a clock the test moves and the answers it releases.
struct AdNetworkTest : ::testing::Test {
  double now = 0;
  std::shared_ptr<MainThreadAnswers> answers = std::make_shared<MainThreadAnswers>();
  FakeScreen screen;
  Recorder rec;

  // Builds what a network needs from lines of the form key=value. The clock and screen callbacks
  // capture the fixture, so a network must not outlive it; the tests keep theirs as locals.
  HouseSetup setup(const std::string& behaviourLines = "") {
    Behaviour b;
    // Set before the lines are read, so that a line may still override it.
    b.latency = 0.5;
    for (size_t start = 0; start < behaviourLines.size();) {
      // find gives npos on the last line, and min turns that into the end of the text. With
      // "rewardAmount=10\nrewardType=coins" the first line is 0 to 15, the second 16 to 32, and
      // start then becomes 33, which ends the loop.
      const size_t end = std::min(behaviourLines.find('\n', start), behaviourLines.size());
      const std::string line = behaviourLines.substr(start, end - start);
      const size_t eq = line.find('=');
      // set answers with an empty string when it accepts the pair, so a mistyped key fails the
      // test here and shows the line.
      EXPECT_EQ(b.set(line.substr(0, eq), line.substr(eq + 1)), "") << line;
      start = end + 1;
    }
    return {answers, [this] { return now; }, [this]() -> AdScreen* { return &screen; },
            {{"Sponsor", "Headline", "Body", "picture", "GO", {1, 1, 1, 1}}}, b};
  }
  // Frames of 1/60 s up to `t`, each settling the networks and releasing what is due.
  template <class... N> void runTo(double t, N&... networks) {
    // The small margin absorbs the rounding of many added sixtieths, which could otherwise cost
    // one frame too many. The last frame may pass t: runTo(0.51) from zero takes 31 frames and
    // stops near 0.517.
    while (now + 1e-9 < t) {
      now += 1.0 / 60.0;
      (networks.settle(now), ...);
      // Must follow settle, which waits for the worker to finish the jobs due by now. The other
      // way round, an answer could land a frame later depending on how the threads happened to
      // run.
      answers->release(now);
    }
  }
};

TEST_F(AdNetworkTest, AnswersRunOnTheMainThreadInDueOrderAndNeverBeforeTheirMoment) {
  struct Row {
    double due;
    const char* name;
  };
  // Handed over from a worker, out of order; ties keep the order in which they were asked for.
  const Row rows[] = {{2.0, "c"}, {1.0, "a"}, {1.0, "b"}, {3.0, "d"}};
  std::vector<AnswerStamp> stamps;
  // Stamps are drawn here in row order, before the worker starts, so a tie is settled by when the
  // answer was asked for and not by when it was handed over.
  for (const Row& r : rows) stamps.push_back({r.due, nextAnswerOrder()});
  std::vector<std::string> ran;
  std::thread worker([&] {
    for (size_t i = 0; i < std::size(rows); ++i) answers->handOver(stamps[i], [&ran, n = rows[i].name] { ran.push_back(n); });
  });
  // Once joined, all four answers are in the queue, so the counts below do not depend on thread
  // timing.
  worker.join();
  EXPECT_EQ(answers->release(0.999), 0u);
  // release returns how many answers it ran: a and b are both due at 1.0.
  EXPECT_EQ(answers->release(1.0), 2u);
  EXPECT_EQ(answers->release(2.5), 1u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  // An answer handed over while others run waits for the next release, even when due.
  answers->handOver({0.0, nextAnswerOrder()}, [&] { answers->handOver({0.0, nextAnswerOrder()}, [&] { ran.push_back("late"); }); });
  // The outer answer is due at 0 and runs before d, due at 3. The inner one joins the queue during
  // this release and is left there, so d is the last to run.
  answers->release(4);
  EXPECT_EQ(ran.back(), "d");
  answers->release(4);
  EXPECT_EQ(ran.back(), "late");
}

TEST_F(AdNetworkTest, SettlingWaitsForAWorkerThatHasNotYetDoneAJobDueByNow) {
  AdWorker worker;
  std::atomic<bool> done{false};
  worker.post(1.0, [&] {
    // Long enough that a settle which did not wait would return with done still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
  });
  worker.settle(0.5);  // not due: returns at once
  worker.settle(1.0);
  EXPECT_TRUE(done);
  worker.post(2.0, [] { throw std::runtime_error("inside a job"); });
  // Finishes the job posted for 2.0 although settle was never called with that moment.
  worker.drain();
  EXPECT_EQ(worker.failedJobs(), 1u) << "a job that throws is counted, and the worker goes on";
}

TEST_F(AdNetworkTest, ThePrimaryRewardedAdLoadsAfterItsLatencyAndPaysOnlyAVideoWatchedToTheEnd) {
  HousePrimaryNetwork net(setup("rewardAmount=10\nrewardType=coins"));
  auto ad = net.createRewarded("unit");
  std::vector<std::string> events;
  ad->loaded.subscribe([&] { events.push_back("loaded"); });
  ad->opening.subscribe([&] { events.push_back("opening"); });
  ad->failedToShow.subscribe([&](const std::string& m) { events.push_back("failed: " + m); });
  // The cast to int makes the amount print as a plain 10, without decimals.
  ad->userEarnedReward.subscribe([&](const Reward& r) { events.push_back("earned " + std::to_string(int(r.amount)) + " " + r.type); });
  ad->closed.subscribe([&] { events.push_back("closed"); });

  ad->load({});
  // Asked for at 0 with a latency of 0.5: the last frame here is near 0.483, and the next runTo
  // ends near 0.517.
  runTo(0.48, net);
  EXPECT_FALSE(ad->isLoaded());
  runTo(0.51, net);
  EXPECT_TRUE(ad->isLoaded());
  // The skipped round uses the load made above. Its show spends that load, so the watched round
  // has to load again first.
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "skipped");
    if (!ad->isLoaded()) {
      ad->load({});
      runTo(now + 0.6, net);
    }
    // Drops the loaded event, so that the comparison below starts at opening.
    events.clear();
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "a load is shown once";
    runTo(now + 0.6, net);
    ASSERT_TRUE(screen.presenting());
    EXPECT_TRUE(screen.shown.back().video);
    screen.viewerCloses(watched);
    runTo(now + 0.6, net);
    // The reward has to come before closed, and a skipped video differs only in lacking it.
    const std::vector<std::string> want =
        watched ? std::vector<std::string>{"opening", "earned 10 coins", "closed"}
                : std::vector<std::string>{"opening", "closed"};
    EXPECT_EQ(events, want);
  }
  events.clear();
  ad->show();  // nothing loaded
  runTo(now + 0.6, net);
  EXPECT_EQ(events, std::vector<std::string>{"failed: the ad is not loaded yet"});
}

TEST_F(AdNetworkTest, AnAdLetGoOfWhileOnScreenStillPlaysOutAndReports) {
  HousePrimaryNetwork net(setup());
  auto ad = net.createRewarded("unit");
  bool earned = false;
  ad->userEarnedReward.subscribe([&](const Reward&) { earned = true; });
  ad->load({});
  runTo(0.6, net);
  ad->show();
  runTo(1.2, net);
  ad->destroy();
  // Gives up the test's own handle while the ad is still on screen. The subscription made above
  // must still be called when the viewer closes it.
  ad.reset();
  screen.viewerCloses(true);
  runTo(2, net);
  EXPECT_TRUE(earned);
}

TEST_F(AdNetworkTest, TheSecondaryNetworkAnswersEveryRequestThroughItsListener) {
  struct Row {
    const char* name;
    std::string behaviour;
    bool initFirst;
    // The lines expected once the load and then the show have been answered, before anyone closes
    // the ad.
    std::vector<std::string> afterLoadAndShow;
  };
  const std::vector<Row> rows = {
      {"fills and shows", "", true, {"init", "loaded p", "start p"}},
      {"a load before the start", "", false, {"load failed p NotInitialized", "show failed p NotReady"}},
      {"a failed start", "initFailure=InternalError", true,
       {"init failed InternalError", "load failed p NotInitialized", "show failed p NotReady"}},
      {"no fill", "p.fill=no", true, {"init", "load failed p NoFill", "show failed p NotReady"}},
      {"a failing show", "p.showFailure=PlaybackFailed", true, {"init", "loaded p", "show failed p PlaybackFailed"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rec.lines.clear();
    auto net = std::make_shared<HouseSecondaryNetwork>(setup(row.behaviour));
    if (row.initFirst) net->initialize("game", false, &rec);
    // Follows initialize with no frame in between, so the first row also shows that a load made
    // before the init answer lands is still served.
    net->load("p", &rec);
    runTo(now + 0.6, *net);
    net->show("p", &rec);
    runTo(now + 0.6, *net);
    EXPECT_EQ(rec.lines, row.afterLoadAndShow);
    // Frees the shared screen for the next row, where present would otherwise be refused. The
    // completion line this adds is cleared at the top of the loop.
    if (screen.presenting()) screen.viewerCloses(true);
    runTo(now + 0.6, *net);
  }
  // Covers all rows, because only lines is reset between them.
  EXPECT_FALSE(rec.offMain) << "every answer ran on the main thread";
}

TEST_F(AdNetworkTest, ASecondaryVideoClosedEarlyIsSkippedAndWaitedOutIsCompleted) {
  // A setting prefixed with a placement's name applies to that placement.
  auto net = std::make_shared<HouseSecondaryNetwork>(setup("p.video=yes"));
  net->initialize("game", false, &rec);
  for (bool watched : {false, true}) {
    net->load("p", &rec);
    runTo(now + 0.6, *net);
    net->show("p", &rec);
    runTo(now + 0.6, *net);
    ASSERT_TRUE(screen.presenting());
    EXPECT_TRUE(screen.shown.back().video);
    // Forgets the load and start lines, leaving only what closing the ad produces.
    rec.lines.clear();
    screen.viewerCloses(watched);
    runTo(now + 0.6, *net);
    EXPECT_EQ(rec.lines, std::vector<std::string>{watched ? "complete p completed" : "complete p skipped"});
  }
}

// The exception leaves the call itself, so no frames are run. Both constructors stand outside the
// checks and have to succeed even with this setting.
TEST_F(AdNetworkTest, ANetworkSetToRaiseDoesSoInEveryCall) {
  HousePrimaryNetwork primary(setup("raises=yes"));
  auto secondary = std::make_shared<HouseSecondaryNetwork>(setup("raises=yes"));
  EXPECT_THROW(primary.initialize({}), AdNetworkError);
  EXPECT_THROW(primary.createRewarded("u"), AdNetworkError);
  EXPECT_THROW(primary.createInterstitial("u"), AdNetworkError);
  EXPECT_THROW(primary.createBannerView("u", BannerSize::Standard, AdPosition::Bottom), AdNetworkError);
  EXPECT_THROW(secondary->initialize("g", false, &rec), AdNetworkError);
  EXPECT_THROW(secondary->load("p", &rec), AdNetworkError);
  EXPECT_THROW(secondary->show("p", &rec), AdNetworkError);
}

}  // namespace
