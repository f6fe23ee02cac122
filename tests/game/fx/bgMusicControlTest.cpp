/*
 * Checks that background music is halved once and then plays on regardless of the global volume.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/fx/bgMusicControl.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using bgMusicControlTest = EngineFixture;

TEST_F(bgMusicControlTest, MusicPlaysOnAtHalfItsVolumeWhenTheGameMutesTheGlobalVolume) {
  world().beginBuild();
  eng::Object& o = world().create("bgMusic");
  auto& source = o.add<eng::AudioSource>();
  source.volume = 0.6f;
  o.add<game::bgMusicControl>();
  world().endBuild();

  frames(30);  // halved once, on creation: not again every frame
  EXPECT_FLOAT_EQ(source.volume, 0.3f);
  // The argument is the global volume: muted at 0 or full at 1, the source still gives 0.6 / 2 =
  // 0.3.
  EXPECT_FLOAT_EQ(source.gain(0.f), 0.3f);
  EXPECT_FLOAT_EQ(source.gain(1.f), 0.3f);
}

}  // namespace
