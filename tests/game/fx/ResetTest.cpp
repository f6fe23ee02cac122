/*
 * Feeds key events to a loaded scene holding a Reset component and counts how often that scene is
 * loaded again.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/fx/Reset.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct ResetTest : EngineFixture {
  void SetUp() override {
    // The builder runs on every load, so each reload makes a new tester with its own Reset.
    engine.scenes.add(2, [this] { world().create("tester").add<game::Reset>(); });
    engine.scenes.load(2);
    frame();
  }
  void frameWithKey(std::vector<eng::KeyEvent> keys) {
    eng::FrameInput in;
    in.keys = std::move(keys);
    engine.tick(in);
  }
};

TEST_F(ResetTest, RReloadsTheLoadedSceneOncePerPress) {
  struct Row {
    const char* name;
    std::vector<eng::KeyEvent> keys;
    int reloads;  // seen on the next frame
  };
  // The rows are one continuous key history: R stays down through the held row, and only its
  // release lets the last press count.
  const Row rows[] = {
      {"nothing pressed", {}, 0},
      {"another key", {{eng::Key::Space, true}}, 0},
      {"R goes down", {{eng::Key::R, true}}, 1},
      {"R held", {}, 0},
      {"R released", {{eng::Key::R, false}}, 0},
      {"R again", {{eng::Key::R, true}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int loads = engine.scenes.loadCount();
    frameWithKey(row.keys);
    frame();  // a load asked for in a frame happens at the start of the next
    EXPECT_EQ(engine.scenes.loadCount() - loads, row.reloads);
    EXPECT_EQ(engine.scenes.activeIndex(), 2);
    // A single Reset means that the old scene's objects went away with the reload.
    EXPECT_EQ(world().findAllOfType<game::Reset>().size(), 1u);
  }
}

}  // namespace
