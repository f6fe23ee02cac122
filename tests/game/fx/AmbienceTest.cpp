/*
 * Builds the decorations of the menu and of the run with the scene helpers, lets time pass and
 * checks that they really move. Objects are created between beginBuild() and endBuild(), starting
 * values are copied before the first frame, and later values are compared with those copies. Both
 * tests also require an empty log, since a badly wired component would report itself there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/play/ShakeBehavior.h"
#include "scenes/Ambience.h"
#include "scenes/Build.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct AmbienceTest : EngineFixture {
  eng::Camera* camera = nullptr;

  eng::Object& mainCamera() {
    // The qualified name is needed because this method hides the fixture's own, and an unqualified
    // call would not find the base version.
    camera = &EngineFixture::mainCamera(10);
    return camera->object();
  }
};

TEST_F(AmbienceTest, TheMainMenuComesAliveWithoutAConfigurationFault) {
  world().beginBuild();
  mainCamera();
  eng::Object& background = scenes::sprite(world(), nullptr, "Background", {0, 0, 5}, "bg_kitchen", {12, 21.5f}, -10);
  eng::Object& music = world().create("bgMusic");
  music.add<eng::AudioSource>().volume = 0.6f;
  eng::Object& props = scenes::addAmbience(world(), &background, &music);
  world().endBuild();

  const eng::Color sky = camera->backgroundColor;
  std::vector<glm::quat> poses;
  // Poses are stored in child order and matched by index below.
  for (const eng::Object* p : props.children()) poses.push_back(p->transform.localRotation());
  runUntil(2.0);

  // The streamed front() is evaluated only if the check fails, so it is not called on an empty
  // log.
  EXPECT_TRUE(engine.log.lines().empty()) << engine.log.lines().front();
  EXPECT_NE(camera->backgroundColor, sky);
  EXPECT_FLOAT_EQ(music.get<eng::AudioSource>()->volume, 0.3f);
  eng::Object* scroll = background.find("bgScroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_NE(scroll->get<eng::MeshRenderer>()->material.textureOffset.y, 0.f);
  EXPECT_GT(scroll->get<eng::MeshRenderer>()->sortingOrder, background.get<eng::SpriteRenderer>()->sortingOrder);
  ASSERT_FALSE(props.children().empty());
  for (size_t i = 0; i < poses.size(); ++i) {
    SCOPED_TRACE(props.children()[i]->name());
    EXPECT_NE(props.children()[i]->transform.localRotation(), poses[i]);
  }
}

TEST_F(AmbienceTest, TheRunOpensOnARandomBackdropAndItsCameraShakesOnAHit) {
  world().beginBuild();
  eng::Object& cam = mainCamera();
  eng::Object& backdrop = scenes::sprite(world(), nullptr, "BG", {0, 0, 5}, "bg_run_0", {12, 21.5f}, -10);
  const std::vector<std::string> pictures = {"bg_run_1", "bg_run_2"};
  game::ShakeBehavior& shake = scenes::addRunAmbience(cam, backdrop, pictures);
  world().endBuild();

  frame();
  const std::string& picture = backdrop.get<eng::SpriteRenderer>()->sprite;
  // The starting sprite, bg_run_0, is not among the pictures, so finding one of them proves that
  // the backdrop was changed.
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;

  const glm::vec3 rest = cam.transform.localPosition();
  shake.TriggerShake();
  frame();
  EXPECT_NE(cam.transform.localPosition(), rest);
  runUntil(1.0);
  // The comparison is exact: the shake has to put the camera back where it was, not merely close
  // to it.
  EXPECT_EQ(cam.transform.localPosition(), rest);
  EXPECT_TRUE(engine.log.lines().empty());
}

}  // namespace
