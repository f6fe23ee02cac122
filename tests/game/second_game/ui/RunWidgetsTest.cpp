/*
 * Drives the run's small display components through simulated frames: count labels, a loading bar,
 * a spinning wheel, a snapping list, a draining image, a flying picture and a knife lock. The
 * tests build a small scene, run frames up to a chosen moment on the engine's clock and read the
 * result from the component or its object. Time limits are mostly checked in pairs, one moment
 * just before the expected change and one just after. Table tests call TearDown between rows so
 * that a row starts without the objects of the one before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/ui/KnifeLocking.h"
#include "game/second_game/ui/LevelSetter2.h"
#include "game/second_game/ui/fillUp.h"
#include "game/second_game/ui/juiceValueSetter.h"
#include "game/second_game/ui/level_setter.h"
#include "game/second_game/ui/move_score.h"
#include "game/second_game/ui/myloadingbar.h"
#include "game/second_game/ui/scrollRectScript.h"
#include "game/second_game/ui/spiner.h"
#include "scenes/Build.h"
#include "support/EngineFixture.h"

namespace {

// MyGameManager keeps state at class level, which outlives its objects, so it is reset on both
// sides of a test and neither inherits it nor passes it on.
struct RunWidgets : test::EngineFixture {
  RunWidgets() { game::MyGameManager::resetClassState(); }
  ~RunWidgets() override { game::MyGameManager::resetClassState(); }
};

// The stored level counts from 0 while the player's counts from 1, so 7 reads "LEVEL : 8". The
// INT32_MAX row needs the addition done in a type wider than 32 bits: the label must read
// 2147483648 and not a wrapped negative.
TEST_F(RunWidgets, TheLabelsShowTheStoredCountsAsThePlayerCounts) {
  struct Row {
    int32_t level;
    const char* levelSetter;
    const char* plain;    // LevelSetter2 with oneHai
    const char* plusOne;  // LevelSetter2 without
  };
  const Row rows[] = {{0, "LEVEL : 1", "0", "1"},
                      {7, "LEVEL : 8", "7", "8"},
                      {INT32_MAX, "LEVEL : 2147483648", "2147483647", "2147483648"}};
  world().beginBuild();
  eng::Object& c = scenes::canvas(world(), "Canvas", 0);
  eng::Label& a = scenes::label(c, "a", {540, 900, 400, 80}, "", 40);
  a.object().add<game::level_setter>();
  eng::Label& b = scenes::label(c, "b", {540, 800, 400, 80}, "", 40);
  b.object().add<game::LevelSetter2>().oneHai = true;
  eng::Label& d = scenes::label(c, "d", {540, 700, 400, 80}, "", 40);
  d.object().add<game::LevelSetter2>();
  eng::Label& jugs = scenes::label(c, "jugs", {540, 600, 400, 80}, "", 40);
  jugs.object().add<game::juiceValueSetter>();
  world().endBuild();
  // The same labels serve all rows, so this also shows that they follow a changed store on the
  // next frame instead of reading it once at the start.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    engine.settings.setInt("Level", row.level);
    engine.settings.setInt("jugFilled", row.level);
    frame();
    EXPECT_EQ(a.text, row.levelSetter);
    EXPECT_EQ(b.text, row.plain);
    EXPECT_EQ(d.text, row.plusOne);
    EXPECT_EQ(jugs.text, std::to_string(row.level));
  }
}

// The bar tells the manager it is full, and the manager hides the overlay. After BarReset the bar
// fills again but makes no second report, so an overlay shown by hand has to stay up.
TEST_F(RunWidgets, TheLoadingBarReportsOnceWhenFullAndAResetFillsAgainSilently) {
  game::MyGameManager::firstime = true;  // not the first load of the run: the overlay goes at once
  world().beginBuild();
  eng::Object& gmObj = world().create("MyGameManager");
  auto& gm = gmObj.add<game::MyGameManager>();
  eng::Object& c = scenes::canvas(world(), "Canvas", 0);
  eng::Object& overlay = scenes::group(c, "loadingMine");
  gm.loadingMine = overlay;
  eng::Image& fill = scenes::image(overlay, "bar", {540, 900, 600, 40}, "bar_fill");
  auto& bar = overlay.add<game::myloadingbar>();
  bar.bar = fill;
  bar.mgm = gm;
  world().endBuild();

  // A fill takes about five seconds: at 4.95 it is still short of 1, at 5.1 it is complete.
  runUntil(4.95);
  EXPECT_LT(fill.fillAmount(), 1.f);
  EXPECT_TRUE(overlay.activeSelf());
  runUntil(5.1);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.f);
  EXPECT_TRUE(bar.lola);
  frame();  // the overlay's hiding is a delayed call
  EXPECT_FALSE(overlay.activeSelf());

  overlay.setActive(true);
  bar.BarReset();
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.f);
  // The refill starts at about 5.1 and needs five seconds, so 12 leaves room for a wrongly
  // repeated report to hide the overlay.
  runUntil(12);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.f);
  EXPECT_TRUE(overlay.activeSelf()) << "a reset bar asked a second time";
}

// The stopping time is inversely proportional to the reducer: 0.5 times 5 seconds and 0.01 times
// 250 seconds both give 2.5.
TEST_F(RunWidgets, AWheelSlowsToAStopInTheTimeItsReducerGives) {
  struct Row {
    float reducer;
    double seconds;  // from full speed
  };
  for (const Row& row : {Row{0.5f, 5.0}, Row{0.01f, 250.0}}) {
    SCOPED_TRACE(row.reducer);
    TearDown();
    eng::Object& o = world().create("wheel");
    auto& wheel = o.add<game::spiner>();
    frame();
    // Set after a first frame, so the component has already started when it gets these values.
    // With round1 true the wheel is in its slowing phase, and the time measured is that of the
    // coasting alone.
    wheel.multiplier = game::spiner::kFullSpeed;
    wheel.reducer = row.reducer;
    wheel.round1 = true;
    const double from = engine.time.time;
    while (!wheel.isStoped && engine.time.time < from + row.seconds + 5) frame();
    EXPECT_NEAR(engine.time.time - from, row.seconds, 0.1);
  }
}

// Reset picks a reducer between the two limits and starts the winding up; round1 becomes true
// again once the wheel has gone over to slowing down.
TEST_F(RunWidgets, ASpinWindsUpAStepAtATimeToFullSpeedThenCoasts) {
  eng::Object& o = world().create("wheel");
  auto& wheel = o.add<game::spiner>();
  frame();
  EXPECT_TRUE(wheel.round1) << "a wheel left alone only slows down";
  wheel.Reset();
  EXPECT_GE(wheel.reducer, game::spiner::kMinReducer);
  EXPECT_LE(wheel.reducer, game::spiner::kMaxReducer);
  float peak = 0;
  const float angle = o.transform.angleZ();
  // The speed is sampled after a frame has run, so the highest value seen may differ a little from
  // the true top; hence the tolerance of 0.11 below. The limit of 600 frames, ten seconds, ends
  // the loop even if a small reducer keeps the wheel turning.
  for (int i = 0; i < 600 && !wheel.isStoped; ++i) {
    frame();
    peak = std::max(peak, wheel.multiplier);
  }
  EXPECT_NEAR(peak, game::spiner::kFullSpeed, 0.11f);
  EXPECT_TRUE(wheel.round1);
  EXPECT_NE(o.transform.angleZ(), angle);
}

struct SnapRow {
  const char* name;
  float start;
  float speed;
  float rest;  // where the content ends up
};

// With a step of 0.75 no whole number of steps leads from -300 to -145: 206 steps give -145.5 and
// 207 give -144.75. The exact rest therefore shows that the content is set onto its page once it
// is close. The last two rows miss that: 154 steps of 1 end on -146, and 52 steps of 3 end on
// -144.
TEST_F(RunWidgets, AReleasedListSnapsOntoThePageOfItsZone) {
  // At 60 frames a second the step is speed / 60: 0.75 units for a speed of 45.
  const SnapRow rows[] = {
      {"-300 climbs to -145", -300, 45, -145},
      {"-400 sinks to -544", -400, 45, -544},
      {"100 climbs back to 240", 100, 45, 240},
      {"700 comes down to 580", 700, 45, 580},
      {"on a page it stays", 240, 45, 240},
      // Whole steps from a whole position land on the band's end, which is not inside it.
      {"a step onto the band's end stops there", -300, 60, -146},
      // A 3-unit step over a 1-unit band: down by 3 then up by 3 in one step, so the content rests
      // just outside the band, less than a step from its page.
      {"a step wider than the band rests beside it", -300, 180, -144},
  };
  for (const SnapRow& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    world().beginBuild();
    eng::Object& c = scenes::canvas(world(), "Canvas", 0);
    eng::Object& view = scenes::group(c, "view", {540, 960, 900, 600});
    eng::Object& content = scenes::group(view, "Content", {540, 960, 2000, 600});
    auto& rt = *content.get<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    // The height starts at 25, off its resting value, so that the check for 0 below can tell that
    // snapping also levels the list.
    rt.anchoredPosition = {row.start, 25.f};
    auto& scroll = view.add<eng::ScrollRect>();
    scroll.content = rt;
    scroll.movementType = eng::ScrollRect::MovementType::Unrestricted;
    auto& snap = view.add<game::scrollRectScript>();
    snap.scr = scroll;
    snap.speed = row.speed;
    world().endBuild();
    frames(5);
    EXPECT_EQ(rt.anchoredPosition.x, row.start) << "snapping before any release";
    snap.mouseUp();
    // The longest way is 155 units, from -300 to -145, which takes about 3.4 seconds at a speed of
    // 45; eight seconds cover all rows with time to show that the content then stays put.
    runUntil(engine.time.unscaledTime + 8);
    EXPECT_NEAR(rt.anchoredPosition.x, row.rest, 1e-3f);
    // A list that starts on its page need not be moved at all, so its height is left unchecked.
    if (row.start != row.rest) {
      EXPECT_EQ(rt.anchoredPosition.y, 0.f);
    }
    // mouseDn has to end the snapping that mouseUp began. The content is put back at its start,
    // where a snap still running would move it within five frames.
    snap.mouseDn();
    rt.anchoredPosition.x = row.start;
    frames(5);
    EXPECT_EQ(rt.anchoredPosition.x, row.start) << "snapping under the finger";
  }
}

// The zones meet at -320, 0 and 400, and an edge belongs to the zone above it: -320 goes to -145,
// while -320.01 goes to -544.
TEST_F(RunWidgets, TheZonesChooseThePagesAtTheirEdges) {
  const std::pair<float, float> rows[] = {{-1000, -544}, {-320.01f, -544}, {-320, -145}, {-0.01f, -145},
                                          {0, 240},      {399.99f, 240},   {400, 580},   {5000, 580}};
  for (auto [x, page] : rows) EXPECT_EQ(game::scrollRectScript::pageFor(x).value, page) << x;
}

// The image loses 0.4 a second, so a full one lasts 1 / 0.4 = 2.5 seconds. The 0.2 set beforehand
// must be discarded: after one frame the fill is 1 - 0.4 / 60, about 0.993.
TEST_F(RunWidgets, ADrainingImageEmptiesInTwoAndAHalfSeconds) {
  world().beginBuild();
  eng::Object& c = scenes::canvas(world(), "Canvas", 0);
  eng::Image& img = scenes::image(c, "bar", {540, 900, 600, 40}, "bar_fill");
  img.setFillAmount(0.2f);
  img.object().add<game::fillUp>();
  world().endBuild();
  frame();
  EXPECT_NEAR(img.fillAmount(), 1.f - 0.4f / 60.f, 1e-4f);
  runUntil(2.45);
  EXPECT_GT(img.fillAmount(), 0.f);
  // The fill must be exactly 0 here, so the last step may not carry it below.
  runUntil(2.55);
  EXPECT_EQ(img.fillAmount(), 0.f);
}

// The target is 5 units from the origin (a 3-4-5 triangle), so at speed 10 the flight takes half a
// second.
TEST_F(RunWidgets, AFlyingPictureLandsOnItsTargetAndVanishes) {
  eng::Object& target = world().create("target");
  target.transform.setLocalPosition({3, 4, 0});
  eng::Object& picture = world().create("picture");
  auto& fly = picture.add<game::move_score>();
  fly.target = target;
  fly.speed = 10;
  // The weak reference turns false when the picture is destroyed, whereas the plain reference
  // would dangle. That is why the test asserts it before reading the position and afterwards
  // checks nothing but the reference.
  const eng::ObjectRef ref = picture;
  runUntil(0.45);
  ASSERT_TRUE(ref);
  EXPECT_LT(glm::length(picture.transform.position() - glm::vec3(3, 4, 0)), 1.f);
  runUntil(0.55);
  EXPECT_FALSE(ref);
}

// A missing key counts as 0. In the first three rows the lock starts in the state opposite to the
// expected one, so a component that does nothing fails them; value 2 is tried from both states
// because there nothing may change.
TEST_F(RunWidgets, AKnifeLockFollowsItsKeyAndLeavesAnyOtherValueAlone) {
  struct Row {
    const char* name;
    bool hasKey;
    int32_t value;
    bool startShown;
    bool shownAfter;
  };
  const Row rows[] = {{"no key shows it", false, 0, false, true},
                      {"0 shows it", true, 0, false, true},
                      {"1 hides it", true, 1, true, false},
                      {"2 leaves it shown", true, 2, true, true},
                      {"2 leaves it hidden", true, 2, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    // The store is cleared apart from the scene, so that "no key" does not depend on what another
    // row stored.
    engine.settings.deleteAll();
    if (row.hasKey) engine.settings.setInt("Unlockedlevelis5", row.value);
    eng::Object& picture = world().create("picture");
    // The component is given just the key's name, so it has to find the lock as the picture's
    // child, even while that child is hidden.
    eng::Object& lock = world().create("lock", &picture);
    lock.setActive(row.startShown);
    picture.add<game::KnifeLocking>().knifeUnlocked = "Unlockedlevelis5";
    frame();
    EXPECT_EQ(lock.activeSelf(), row.shownAfter);
  }
}

}  // namespace
