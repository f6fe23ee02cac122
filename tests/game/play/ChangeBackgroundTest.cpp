/*
 * Checks a component that swaps a sprite for a random picture from a list. The fixture puts it
 * beside the sprite renderer it has to find, and the tests trigger the change either by name or by
 * a direct call.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/play/ChangeBackground.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct ChangeBackgroundTest : EngineFixture {
  eng::SpriteRenderer* sr = nullptr;
  game::ChangeBackground* change = nullptr;

  void SetUp() override {
    eng::Object& o = world().create("backdrop");
    sr = &o.add<eng::SpriteRenderer>();
    sr->sprite = "bg_start";
    change = &o.add<game::ChangeBackground>();
  }
};

TEST_F(ChangeBackgroundTest, EachChangeDrawsAPictureUniformlyFromTheList) {
  EXPECT_EQ(change->sr.get(), sr);
  change->bg = {"bg_a", "bg_b", "bg_c", "bg_d"};
  std::map<std::string, int> drawn;
  for (int i = 0; i < 400; ++i) {
    // Reached by name, as the scene's controls and animation events reach it.
    change->invoke("ChangeBG", 0);
    frame();
    ++drawn[sr->sprite];
  }
  ASSERT_EQ(drawn.size(), 4u);
  for (const auto& [name, count] : drawn) {
    SCOPED_TRACE(name);
    // Four pictures in 400 draws should come up about 100 times each. The standard deviation is
    // about 8.7, so these limits lie over four deviations out and a fair draw hardly ever trips
    // them.
    EXPECT_GT(count, 60);
    EXPECT_LT(count, 140);
  }
}

TEST_F(ChangeBackgroundTest, AnEmptyListLeavesThePictureAndSaysWhatToFill) {
  change->ChangeBG();
  EXPECT_EQ(sr->sprite, "bg_start");
  EXPECT_TRUE(engine.log.contains("fill bg"));
}

}  // namespace
