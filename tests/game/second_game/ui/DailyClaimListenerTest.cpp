/*
 * Follows a daily claim from the DailyRewards component to the listener that adds the day's jugs
 * to the stored "jugFilled". The fixture joins the two and runs a frame; the tests then claim, or
 * switch the listener off, and read the store, the log and the count of subscribed handlers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/rewards/DailyRewards.h"
#include "game/second_game/ui/DailyClaimListener.h"
#include "support/EngineFixture.h"

namespace {

struct DailyClaims : test::EngineFixture {
  eng::DailyRewards* rewards = nullptr;
  game::DailyClaimListener* listener = nullptr;
  eng::Object* listenerObj = nullptr;

  void SetUp() override {
    rewards = &world().create("daily").add<eng::DailyRewards>();
    rewards->rewards = {{"jugs", 3}, {"jugs", 10}};
    listenerObj = &world().create("listener");
    listener = &listenerObj->add<game::DailyClaimListener>();
    listener->rewards = *rewards;
    frame();
  }
};

TEST_F(DailyClaims, AClaimPaysTheDaysJugsAndLogsTheUnitThenTheAmount) {
  engine.settings.setInt("jugFilled", 4);
  ASSERT_TRUE(rewards->claim());
  EXPECT_EQ(engine.settings.getInt("jugFilled"), 7);
  const auto& lines = engine.log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "jugs");
  EXPECT_EQ(lines.back(), "3");
}

TEST_F(DailyClaims, OnlyAnEnabledListenerPaysAndAGoneOneLeavesNoHandlerBehind) {
  const size_t before = eng::DailyRewards::listeners();
  listener->setEnabled(false);
  EXPECT_EQ(eng::DailyRewards::listeners(), before - 1);
  listener->claimed(0);  // what a stale handler would do
  engine.settings.deleteAll();
  listener->setEnabled(true);
  world().destroy(*listenerObj);
  frame();
  EXPECT_EQ(eng::DailyRewards::listeners(), before - 1);
  // Empties the store again, so the 0 below can only mean that this claim paid nobody.
  engine.settings.deleteAll();
  rewards->claim();
  EXPECT_EQ(engine.settings.getInt("jugFilled"), 0);
}

TEST_F(DailyClaims, APaymentSaturatesInsteadOfWrapping) {
  // The first day pays 3, which would pass the largest 32-bit value by 2.
  engine.settings.setInt("jugFilled", INT32_MAX - 1);
  rewards->claim();
  EXPECT_EQ(engine.settings.getInt("jugFilled"), INT32_MAX);
}

}  // namespace
