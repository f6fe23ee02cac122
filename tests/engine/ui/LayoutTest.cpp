/*
 * Checks where rectangles end up, from anchors and pivots through nested parents to screen pixels.
 * The fixture holds one canvas, and tests hang image widgets from it, place them through their
 * rect transforms and compare the resulting rectangles with values worked out by hand. Screen size
 * is set directly on the engine, and the canvas mapping is read straight afterwards with no tick
 * between. The last test compares a cache of layout frames with the uncached calculation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

// Compares the corner and size within a small tolerance, since the values come out of float
// arithmetic. Failures are reported at these lines, so callers in a loop need a SCOPED_TRACE to
// tell which row failed.
void expectRect(const eng::Rect& got, const eng::Rect& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3f);
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3f);
}

struct LayoutTest : EngineFixture {
  // Must stay declared before canvas, because members are initialised in declaration order and the
  // next one uses this object.
  eng::Object& canvasObject = world().create("Canvas");
  eng::Canvas& canvas = canvasObject.add<eng::Canvas>();

  eng::Object& widget(const std::string& name, eng::Object& parent) {
    eng::Object& o = world().create(name, &parent);
    o.add<eng::Image>();
    return o;
  }
};

// The canvas is scaled by the smaller of the two screen ratios and centred in what remains. On
// 1280 x 720 the ratios are 1.185 and 0.375, so the canvas is 1080 * 0.375 = 405 pixels wide, with
// a bar of (1280 - 405) / 2 = 437.5 on either side.
TEST_F(LayoutTest, CanvasFitsWholeAndCentredOnEveryScreen) {
  struct Row {
    const char* name;
    int width, height;
    glm::vec2 lowerLeft, upperRight;  // where canvas (0, 0) and (1080, 1920) land, pixels
  } rows[] = {
      {"reference portrait", 1080, 1920, {0, 0}, {1080, 1920}},
      {"half size", 540, 960, {0, 0}, {540, 960}},
      {"landscape: bars left and right", 1280, 720, {437.5f, 0}, {842.5f, 720}},
      {"taller phone: bars top and bottom", 1080, 2400, {0, 240}, {1080, 2160}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.screenWidth = row.width;
    engine.screenHeight = row.height;
    const glm::vec2 lo = canvas.canvasToScreen({0, 0}), hi = canvas.canvasToScreen({1080, 1920});
    EXPECT_NEAR(lo.x, row.lowerLeft.x, 1e-3f);
    EXPECT_NEAR(lo.y, row.lowerLeft.y, 1e-3f);
    EXPECT_NEAR(hi.x, row.upperRight.x, 1e-3f);
    EXPECT_NEAR(hi.y, row.upperRight.y, 1e-3f);
    // Tests the inverse mapping: the middle of the screen must come back as the middle of the
    // canvas, whatever the bars.
    const glm::vec2 middle = canvas.screenToCanvas({row.width / 2.f, row.height / 2.f});
    EXPECT_NEAR(middle.x, 540.f, 1e-3f);
    EXPECT_NEAR(middle.y, 960.f, 1e-3f);
  }
}

TEST_F(LayoutTest, RectsFollowAnchorsPivotAndParent) {
  // The panel covers canvas x 140..940, y 460..1460.
  eng::Object& panel = widget("Panel", canvasObject);
  eng::rectOf(panel).setRect(540, 960, 800, 1000);
  struct Row {
    const char* name;
    void (*place)(eng::RectTransform&);
    // Worked for the first row: the centre is (140 + 400, 460 + 500) = (540, 960), and taking off
    // half of 200 x 100 gives the corner (440, 910). In the corner row, the parent's (940, 1460)
    // moves by -20 to (920, 1440), and the pivot makes that the box's upper-right corner.
    eng::Rect expected;  // canvas units
  } rows[] = {
      {"box at a point of the parent",
       [](eng::RectTransform& r) { r.setRect(400, 500, 200, 100); },
       {{440, 910}, {200, 100}}},
      {"stretched with margins", [](eng::RectTransform& r) { r.stretch(10, 20, 30, 40); }, {{150, 480}, {760, 940}}},
      {"pinned to the upper-right corner",
       [](eng::RectTransform& r) { r.setAnchored({1, 1}, {1, 1}, {-20, -20}, {200, 80}); },
       {{720, 1360}, {200, 80}}},
      {"horizontal band across the middle",
       [](eng::RectTransform& r) {
         r.anchorMin = {0, 0.5f};
         r.anchorMax = {1, 0.5f};
         // sizeDelta is added to the span between the anchors. Horizontally that span is the
         // parent's full 800, so 0 keeps it; vertically the anchors coincide, so 100 is the whole
         // height, centred on y 960.
         r.sizeDelta = {0, 100};
       },
       {{140, 910}, {800, 100}}},
      {"pivot at its lower-left corner",
       [](eng::RectTransform& r) { r.setAnchored({0, 0}, {0, 0}, {0, 0}, {100, 100}); },
       {{140, 460}, {100, 100}}},
      {"scaled about its pivot",
       [](eng::RectTransform& r) {
         r.setRect(400, 500, 200, 100);
         // The box grows about its centre (540, 960), so doubling 200 x 100 puts the corner at
         // (540 - 200, 960 - 100) = (340, 860).
         r.transform().setLocalScale({2, 2, 1});
       },
       {{340, 860}, {400, 200}}},
      {"turned a quarter",
       [](eng::RectTransform& r) {
         r.setRect(400, 500, 200, 100);
         // canvasRect() gives the upright box around the turned shape, so width and height change
         // places while the centre stays at (540, 960).
         r.transform().setLocalAngleZ(90);
       },
       {{490, 860}, {100, 200}}},
      {"moved by corner offsets",
       [](eng::RectTransform& r) {
         r.stretch();
         r.setOffsetMin({100, 100});
         // Offsets are measured from the anchors, here the parent's corners. The lower-left moves
         // in to (240, 560) and the upper-right to (840, 960), which leaves 600 x 400.
         r.setOffsetMax({-100, -500});
       },
       {{240, 560}, {600, 400}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Widgets from earlier rows stay in the panel. That does no harm, as a rectangle depends on
    // its parent and not on its siblings.
    eng::Object& o = widget(row.name, panel);
    row.place(eng::rectOf(o));
    const std::optional<eng::Rect> got = eng::rectOf(o).canvasRect();
    ASSERT_TRUE(got);
    expectRect(*got, row.expected);
  }
}

// Each level sits one unit right and two up from its parent's lower-left corner, at any depth, and
// a canvas nested in another is laid out in the outer one.
TEST_F(LayoutTest, RectsAddUpAtAnyDepthUnderTheOutermostCanvas) {
  for (const int depth : {1, 31, 32, 33, 70}) {
    SCOPED_TRACE(depth);
    eng::Object* parent = &canvasObject;
    for (int i = 0; i < depth; ++i) {
      eng::Object& o = widget("Level" + std::to_string(i), *parent);
      eng::rectOf(o).setAnchored({0, 0}, {0, 0}, {1, 2}, {100, 100});
      // Puts a nested canvas halfway down the chain, at Level35 for depth 70 and on the only level
      // for depth 1. If it started a layout of its own, the sum checked below would come out
      // short.
      if (i == depth / 2) o.add<eng::Canvas>();
      parent = &o;
    }
    const std::optional<eng::Rect> got = eng::rectOf(*parent).canvasRect();
    ASSERT_TRUE(got);
    // The size stays 100 x 100 because only the corner offsets add up. At depth 70 the corner is
    // at (70, 140).
    expectRect(*got, {{float(depth), 2.f * float(depth)}, {100, 100}});
  }
}

TEST_F(LayoutTest, ScreenCentreIsWhereTheWidgetIsHitOnEveryScreen) {
  // Created before the button, so it is drawn beneath it and takes only the hits that miss the
  // button.
  eng::Object& background = widget("Background", canvasObject);
  eng::rectOf(background).stretch();
  eng::Object& play = widget("Play", canvasObject);
  eng::rectOf(play).setRect(540, 200, 300, 120);
  eng::Button& button = play.add<eng::Button>();
  struct Row {
    const char* name;
    int width, height;
    glm::vec2 centre;     // pixels
    glm::vec2 letterbox;  // a pixel outside the canvas, or the canvas corner when there is no bar
    bool letterboxHits;
  } rows[] = {
      {"reference portrait", 1080, 1920, {540, 200}, {0, 0}, true},
      {"half size", 540, 960, {270, 100}, {0, 0}, true},
      {"landscape", 1280, 720, {640, 75}, {100, 360}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine.screenWidth = row.width;
    engine.screenHeight = row.height;
    const std::optional<glm::vec2> centre = engine.ui.screenCentre(play);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, row.centre.x, 1e-3f);
    EXPECT_NEAR(centre->y, row.centre.y, 1e-3f);
    const eng::UISystem::HitResult hit = engine.ui.hitTest(*centre);
    EXPECT_EQ(hit.target, &play);
    EXPECT_EQ(hit.button, &button);
    // Just above the button is the background, which is no button.
    const float scale = canvas.scaling().scale;
    // The button is 120 units high, so 61 units above its centre is one unit past its edge. Hit
    // tests take pixels, hence the scale: in landscape the step is 61 * 0.375 = 22.875 pixels.
    const eng::UISystem::HitResult above = engine.ui.hitTest(*centre + glm::vec2(0, 61 * scale));
    EXPECT_EQ(above.target, &background);
    EXPECT_EQ(above.button, nullptr);
    // In landscape the canvas starts at x 437.5, so the pixel at x 100 is on the bar and belongs
    // to no UI. In the other rows the canvas corner is covered by the background.
    EXPECT_EQ(engine.ui.pointerOverUI(row.letterbox), row.letterboxHits);
  }
}

TEST_F(LayoutTest, OnlyRectanglesUnderACanvasHaveAScreenPlace) {
  // Has a rectangle but no canvas above it, while plain has the canvas but is given no rectangle.
  // Either lack leaves an object without a screen centre.
  eng::Object& loose = world().create("Loose");
  eng::rectOf(loose).setRect(10, 10, 10, 10);
  eng::Object& plain = world().create("Plain", &canvasObject);
  eng::Object& inside = widget("Inside", plain);  // a plain object passes its parent's rectangle through
  eng::rectOf(inside).stretch();
  EXPECT_FALSE(engine.ui.screenCentre(loose));
  EXPECT_FALSE(engine.ui.screenCentre(plain));
  const std::optional<glm::vec2> centre = engine.ui.screenCentre(inside);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 540.f, 1e-3f);
  EXPECT_NEAR(centre->y, 960.f, 1e-3f);
}

}  // namespace

namespace {

// A kept frame is bit for bit what the layout finds, for the outer canvas, a nested one, widgets
// turned and scaled below them, and for an object under no canvas.
TEST_F(LayoutTest, KeptFramesAreTheLayoutsOwn) {
  eng::Object& panel = widget("Panel", canvasObject);
  eng::rectOf(panel).setRect(300, 700, 400, 500);
  panel.transform.setLocalAngleZ(20.f);
  eng::Object& inner = widget("Inner", panel);
  inner.add<eng::Canvas>();
  eng::rectOf(inner).setRect(120, 90, 200, 100);
  eng::Object& leaf = widget("Leaf", inner);
  eng::rectOf(leaf).setRect(40, 30, 60, 20);
  leaf.transform.setLocalScale({2.f, 0.5f, 1.f});
  eng::Object& loose = world().create("Loose");

  // One cache serves the whole loop, so after the leaf the later lookups can be answered from
  // frames stored on the way up, and those are checked as well.
  eng::layout::KeptFrames kept;
  for (const eng::Object* o : {&leaf, &inner, &panel, &canvasObject}) {  // deepest first: parents kept on the way
    SCOPED_TRACE(o->name());
    const auto want = eng::layout::frameOf(*o);
    const auto got = kept.frameOf(*o);
    ASSERT_TRUE(want && got);
    // Exact equality is deliberate here, unlike the tolerances used elsewhere: a cache that
    // reached its result by different arithmetic could differ in the last bits.
    EXPECT_EQ(got->toCanvas, want->toCanvas);
    EXPECT_EQ(got->local.min, want->local.min);
    EXPECT_EQ(got->local.size, want->local.size);
  }
  EXPECT_FALSE(kept.frameOf(loose));
}

}  // namespace
