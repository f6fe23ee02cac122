#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/fx/A_RotateAround.h"
#include "game/fx/RoutateObject.h"
#include "game/fx/Scroll_mine.h"
#include "game/fx/fading_matrial.h"
#include "game/fx/lerpcamera.h"
#include "game/fx/moveTowardsTop.h"
#include "game/fx/rotate_around.h"
#include "game/fx/rotate_around1.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

// Everything that shows motion or colour change, read at once, to compare before and after.
struct Look {
  glm::quat spin, flip, spinBack, tumble;
  glm::vec3 flyer;
  glm::vec2 scroll;
  eng::Color sky, fade;
};

struct PauseTest : EngineFixture {
  eng::Object* spin = nullptr;
  eng::Object* flip = nullptr;
  eng::Object* spinBack = nullptr;
  eng::Object* tumble = nullptr;
  eng::Object* flyer = nullptr;
  eng::MeshRenderer* backdrop = nullptr;
  eng::Camera* camera = nullptr;
  eng::SpriteRenderer* fade = nullptr;

  void SetUp() override {
    // As a scene is built: every field is set before anything wakes.
    world().beginBuild();
    camera = &mainCamera();
    eng::Object& cam = camera->object();
    cam.add<game::lerpcamera>();
    world().create("marker").setTag("Target22");

    (spin = &world().create("spin"))->add<game::RoutateObject>();
    (flip = &world().create("flip"))->add<game::rotate_around>().speed = 1;
    (spinBack = &world().create("spinBack"))->add<game::rotate_around1>().speed = 1;
    (tumble = &world().create("tumble"))->add<game::A_RotateAround>();
    flyer = &world().create("flyer");
    flyer->transform.setLocalPosition({-500, -500, 0});  // far enough to be still on its way
    flyer->add<game::moveTowardsTop>();

    eng::Object& scroller = world().create("scroller");
    backdrop = &scroller.add<eng::MeshRenderer>();
    scroller.add<game::Scroll_mine>();

    eng::Object& fader = world().create("fader");
    fade = &fader.add<eng::SpriteRenderer>();
    auto& f = fader.add<game::fading_matrial>();
    f.material1.color = {1, 0, 0, 1};
    f.material2.color = {0, 0, 1, 1};
    world().endBuild();
  }

  Look look() const {
    return {spin->transform.localRotation(),   flip->transform.localRotation(),  spinBack->transform.localRotation(),
            tumble->transform.localRotation(), flyer->transform.position(), backdrop->material.textureOffset,
            camera->backgroundColor,         fade->material.color};
  }
};

TEST_F(PauseTest, TimeScaleZeroFreezesTheTimedEffectsWhileThePerFrameRotatorsKeepTurning) {
  runUntil(2.5);  // everything mid-way: no offset, colour or fade at a wrap point
  engine.time.setTimeScale(0);
  frame();  // the new scale counts from the next frame
  const Look before = look();
  frames(30);
  const Look after = look();

  EXPECT_EQ(after.tumble, before.tumble);
  EXPECT_EQ(after.flyer, before.flyer);
  EXPECT_EQ(after.scroll, before.scroll);
  EXPECT_EQ(after.sky, before.sky);
  EXPECT_EQ(after.fade, before.fade);

  const float turned = glm::degrees(glm::angle(glm::inverse(before.spin) * after.spin));
  EXPECT_NEAR(turned, 30.f, 1e-3f);  // a degree a frame
  EXPECT_NE(after.flip, before.flip);
  EXPECT_NE(after.spinBack, before.spinBack);
}

}  // namespace
