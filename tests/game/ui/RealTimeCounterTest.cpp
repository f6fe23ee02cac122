#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Label.h"
#include "game/ui/RealTimeCounter.h"
#include "game/ui/TimeMaster.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using test::EngineFixture;

const eng::LocalDateTime kSaved{2024, 3, 1, 9, 30, 0, 0};

// Frames of a whole second, so the wall clock moves in whole seconds.
struct RealTimeCounterTest : EngineFixture {
  game::RealTimeCounter* counter = nullptr;
  eng::Label* text = nullptr;
  game::savedDate::OffsetRule deviceRule = game::TimeMaster::utcOffset;

  void SetUp() override {
    game::TimeMaster::utcOffset = [](game::TimeSpan) { return game::TimeSpan(-7h); };
    engine.platform.setWallClockStart(eng::toEpochMillis(kSaved));
    world().create("TimeMaster").add<game::TimeMaster>().SaveDate();
    // The counter comes a hundred seconds after the save.
    engine.platform.setWallClockStart(eng::toEpochMillis(kSaved) + 100'000);
    eng::Object& o = world().create("RealTimeCounter");
    text = &o.add<eng::Label>();
    counter = &o.add<game::RealTimeCounter>();
    counter->runningTime = *text;
  }
  void TearDown() override {
    game::TimeMaster::utcOffset = deviceRule;
    EngineFixture::TearDown();
  }
  // A tap released inside an overlay rectangle given from the top left, as the overlay measures.
  void tapOverlay(float x, float yFromTop) {
    const glm::vec2 at{x, float(engine.screenHeight) - yFromTop};
    eng::FrameInput down;
    down.dt = 1.0;
    down.pointer.push_back({eng::PointerEvent::Type::Down, at});
    engine.tick(down);
    eng::FrameInput up;
    up.dt = 1.0;
    up.pointer.push_back({eng::PointerEvent::Type::Up, at});
    engine.tick(up);
  }
  std::vector<std::string> overlayTexts() const {
    std::vector<std::string> out;
    for (const eng::OverlayLabel& l : engine.overlay.labels()) out.push_back(l.text);
    return out;
  }
};

TEST_F(RealTimeCounterTest, CountsDownFiveMinutesFromTheSavedDateAndShowsTheElapsedTime) {
  EXPECT_FLOAT_EQ(counter->timer, 200.f);
  frame(1.0);
  // The label shows the wall clock; the timer runs on game time, a frame being at most 1/3 s of it.
  EXPECT_EQ(text->text, "00:01:41");
  EXPECT_FLOAT_EQ(counter->timer, 200.f - 1.f / 3.f);
  EXPECT_EQ(overlayTexts(), (std::vector<std::string>{"Save Time", "Check Time", "199.66667"}));
}

TEST_F(RealTimeCounterTest, OverlayButtonsSaveTheDateAndLogTheSecondsPastAMinute) {
  tapOverlay(50, 175);  // Check Time
  EXPECT_EQ(engine.log.lines().back(), "-42 in real seconds have passed.");
  tapOverlay(50, 35);  // Save Time
  frame(1.0);
  EXPECT_EQ(text->text, "00:00:01");
  tapOverlay(500, 35);  // beside both: nothing
  frame(1.0);
  EXPECT_EQ(text->text, "00:00:04");
}

}  // namespace
