/*
 * Checks four components that fit things to the visible area of an orthographic camera: one that
 * blows a backdrop up past the screen, one that holds an object inside it, one that sizes a sprite
 * from its width, and one that moves the camera by a slider. The fixture supplies a camera of
 * known size, so each expected number follows from the screen's shape. A case builds its objects,
 * runs a frame or closes a build so that the components act, and then reads the transforms back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Slider.h"
#include "game/core/Spawning.h"
#include "game/fx/AliBoundariesOrthographic.h"
#include "game/fx/FullscreenSprite.h"
#include "game/fx/SlideCamera.h"
#include "game/fx/SpriteSizer.h"
#include "support/EngineFixture.h"

namespace {

// An orthographic camera of size 5 at the usual place, on a 9:16 portrait screen unless a case
// says otherwise.
struct ScreenFittingTest : test::EngineFixture {
  eng::Camera* camera = nullptr;

  // Size 5 is half the view's height, so the view is 10 units tall and 10 * 1080 / 1920 = 5.625
  // wide, with its top right corner at (2.8125, 5).
  void SetUp() override { makeCamera(1080, 1920, 5.f); }
  // The boss flag is static and outlives the fixture, so it is put back here; otherwise the next
  // test could start with the boss in.
  ~ScreenFittingTest() override { game::Spawning::bossHere = false; }

  // May be called again within a test: the old camera's object is destroyed and a frame passes
  // before the new screen size is set and the next camera is made. On the first call there is
  // nothing to destroy.
  void makeCamera(int width, int height, float size) {
    if (camera) world().destroy(camera->object());
    frame();
    engine.screenWidth = width;
    engine.screenHeight = height;
    camera = &mainCamera(size);
  }
  eng::SpriteRenderer& sprite(const std::string& name, glm::vec2 size) {
    auto& sr = world().create(name).add<eng::SpriteRenderer>();
    sr.size = size;
    return sr;
  }
};

// The factor is the longer visible side plus 3, divided by the art's matching side. On the square
// screen the width decides: (10 + 3) / 5 = 2.6, where the height would have given 13 / 2 = 6.5.
// The last row multiplies its old scale (2, 0.5) by 3.25.
TEST_F(ScreenFittingTest, AFullscreenSpriteCoversTheLongerSideWithThreeUnitsToSpare) {
  struct Row {
    const char* name;
    int width, height;
    float size;
    glm::vec2 art;
    glm::vec3 scale;  // before
    glm::vec2 expected;
  };
  const Row rows[] = {
      {"9:16 portrait, art 4 tall: (10 + 3) / 4", 1080, 1920, 5, {3, 4}, {1, 1, 1}, {3.25f, 3.25f}},
      {"16:9 landscape fits the width",
       1920,
       1080,
       5,
       {8, 4},
       {1, 1, 1},
       {(10.f * 16 / 9 + 3) / 8, (10.f * 16 / 9 + 3) / 8}},
      {"a square screen counts as wide", 1000, 1000, 5, {5, 2}, {1, 1, 1}, {2.6f, 2.6f}},
      {"an existing scale is multiplied, keeping the art's proportions",
       1080,
       1920,
       5,
       {3, 4},
       {2, 0.5f, 1},
       {6.5f, 1.625f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    makeCamera(row.width, row.height, row.size);
    world().beginBuild();  // the scene's data is complete before anything wakes
    eng::Object& o = world().create("backdrop");
    // Placed off the origin on purpose, so that finding it at zero afterwards shows the component
    // moved it.
    o.transform.setLocalPosition({3.f, -4.f, 7.f});
    o.transform.setLocalScale(row.scale);
    auto& sr = o.add<eng::SpriteRenderer>();
    sr.size = row.art;
    o.add<game::FullscreenSprite>().spriteRenderer = sr;
    world().endBuild();
    EXPECT_EQ(o.transform.position(), glm::vec3(0.f));
    EXPECT_NEAR(o.transform.localScale().x, row.expected.x, 1e-5f);
    EXPECT_NEAR(o.transform.localScale().y, row.expected.y, 1e-5f);
    EXPECT_EQ(o.transform.localScale().z, 0.f);
    world().destroy(o);
  }
}

TEST_F(ScreenFittingTest, TheBoundsClampHoldsTheObjectOnScreenAndLowerWhileTheBossIsIn) {
  // Screen corner (2.8125, 5); a 1 x 2 sprite: half width 0.5, height 2.
  // x in [-2.3125, 2.3125]; y in [-1.5, 3], and [-1.5, 1.1] with the boss.
  struct Row {
    const char* name;
    glm::vec2 from;
    // The boss lowers the upper limit alone, so the two columns differ just in the rows that start
    // above 1.1.
    glm::vec2 without, with;  // where it ends up without and with the boss
  };
  const Row rows[] = {
      {"inside stays", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
      {"below the bottom is pushed up either way", {0, -4}, {0, -1.5f}, {0, -1.5f}},
      {"near the top is held lower with the boss", {0, 2.5f}, {0, 2.5f}, {0, 1.1f}},
      {"above the top", {0, 9}, {0, 3}, {0, 1.1f}},
      {"past the right edge", {4, 0}, {2.3125f, 0}, {2.3125f, 0}},
      {"past the left edge", {-4, 0}, {-2.3125f, 0}, {-2.3125f, 0}},
  };
  eng::SpriteRenderer& sr = sprite("knife", {1, 2});
  auto& clamp = sr.object().add<game::AliBoundariesOrthographic>();
  clamp.MainCamera = *camera;
  clamp.sp = sr;
  // One frame lets the clamp take its measurements before the rows start moving the object.
  frame();
  EXPECT_NEAR(clamp.screenBounds.x, 2.8125f, 1e-5f);
  EXPECT_NEAR(clamp.screenBounds.y, 5.f, 1e-5f);
  for (const Row& row : rows) {
    for (bool boss : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (boss ? ", boss in" : ", no boss"));
      game::Spawning::bossHere = boss;
      // Each pass places the object afresh, so a result doesn't depend on where the previous pass
      // left it.
      sr.object().transform.setLocalPosition(glm::vec3(row.from, 0.f));
      frame();
      const glm::vec2 expected = boss ? row.with : row.without;
      EXPECT_NEAR(sr.object().transform.position().x, expected.x, 1e-5f);
      EXPECT_NEAR(sr.object().transform.position().y, expected.y, 1e-5f);
    }
  }
}

TEST_F(ScreenFittingTest, TheClampMeasuresTheSpriteAsItIsPlacedOnCreation) {
  eng::SpriteRenderer& sr = sprite("knife", {1, 2});
  // The scale is set before the clamp is added, so the measurements must include it: objectWidth
  // is half the scaled width, 1 * 2 / 2 = 1, while objectHeight is the full scaled height, 2 * 2 =
  // 4.
  sr.object().transform.setLocalScale({2.f, 2.f, 1.f});
  auto& clamp = sr.object().add<game::AliBoundariesOrthographic>();
  clamp.MainCamera = *camera;
  clamp.sp = sr;
  frame();
  EXPECT_FLOAT_EQ(clamp.objectWidth, 1.f);
  EXPECT_FLOAT_EQ(clamp.objectHeight, 4.f);
}

TEST_F(ScreenFittingTest, ASpriteSizerScalesItsSpriteToHalfTheVisibleWidth) {
  struct Row {
    const char* name;
    bool renderer;
    float width;
    // Half the visible width is 2.8125, divided by the sprite's own width: a sprite two units wide
    // gets 1.40625. Both axes take the same factor and z becomes 0, whereas without a renderer
    // even z keeps its 1.
    glm::vec3 expected;
  };
  // The visible width is 10 / 1920 * 1080 = 5.625.
  const Row rows[] = {
      {"a sprite one unit wide", true, 1, {2.8125f, 2.8125f, 0}},
      {"a sprite two units wide", true, 2, {1.40625f, 1.40625f, 0}},
      {"no sprite renderer: nothing happens", false, 1, {1, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& o = world().create("sized");
    if (row.renderer) o.add<eng::SpriteRenderer>().size = {row.width, 1.f};
    o.add<game::SpriteSizer>();
    frame();
    EXPECT_NEAR(o.transform.localScale().x, row.expected.x, 1e-6f);
    EXPECT_NEAR(o.transform.localScale().y, row.expected.y, 1e-6f);
    EXPECT_EQ(o.transform.localScale().z, row.expected.z);
    world().destroy(o);
  }
}

TEST_F(ScreenFittingTest, TheCameraSliderRunsFromAHundredDownToOneUpAndCarriesTheCamera) {
  auto& slider = world().create("cameraSlider").add<eng::Slider>();
  auto& slide = world().create("SlideCamera").add<game::SlideCamera>();
  slide.cameraSlider = slider;
  slide.camera = camera->object();
  // An odd starting place on all three axes, so the x of 0 and z of -10 expected below can't be
  // left over from the setup.
  camera->object().transform.setLocalPosition({3.f, 3.f, 3.f});
  frame();
  EXPECT_EQ(slider.minValue, -100.f);
  EXPECT_EQ(slider.maxValue, 1.f);
  struct Row {
    float value;
    // The camera's height is the slider's value after clamping to its range: 5 ends at 1 and -300
    // at -100.
    float cameraY;
  };
  for (const Row& row : std::vector<Row>{{-20, -20}, {0.5f, 0.5f}, {5, 1}, {-300, -100}}) {
    SCOPED_TRACE(row.value);
    slider.setValue(row.value);
    frame();
    EXPECT_EQ(camera->object().transform.position(), glm::vec3(0.f, row.cameraY, -10.f));
  }
}

}  // namespace
