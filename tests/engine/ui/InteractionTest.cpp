/*
 * Drives the UI with made-up pointer events and checks which button click, if any, comes out. A
 * fixture puts a counting component in the world, builds canvases and buttons bound to it, and
 * turns canvas points into screen events for an engine tick. Most tests are tables: a row builds
 * its objects, taps or steps through frames, compares the count, then tears the canvas down and
 * zeroes the count so that rows cannot affect one another. The tint test is the exception, as its
 * rows are successive steps on one button. Hit tests are compared with taps, so the query and the
 * event path must agree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Type = eng::PointerEvent::Type;

struct Clicks : eng::ComponentOf<Clicks> {
  int count = 0;
  void hit() { ++count; }
  std::span<const eng::Operation> operations() const override {
    // The table is static because operations() returns a span over it, which must stay valid after
    // the call. The string is the name that bind() is given, so changing it here means changing
    // the bind calls too.
    static const eng::Operation table[] = {eng::op<&Clicks::hit>("hit")};
    return table;
  }
};

struct Step {
  Type type;
  glm::vec2 at;  // canvas units
};

struct InteractionTest : EngineFixture {
  // The counter sits on its own root object, outside the canvases, so clear() can destroy a row's
  // canvas while the bindings of the next row still have a live target.
  Clicks& clicks = world().create("Game").add<Clicks>();

  eng::Object& canvas(const std::string& name, int sortingOrder = 0) {
    eng::Object& o = world().create(name);
    o.add<eng::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  eng::Object& image(const std::string& name, eng::Object& parent, glm::vec4 box) {
    eng::Object& o = world().create(name, &parent);
    eng::rectOf(o).setRect(box.x, box.y, box.z, box.w);
    o.add<eng::Image>();
    return o;
  }
  // The box is centre x, centre y, width and height. The default therefore covers x 390..690 and y
  // 900..1020 when the parent fills the canvas. The button arrives with "hit" already bound, which
  // a test wanting other bindings has to clear first.
  eng::Object& button(const std::string& name, eng::Object& parent, glm::vec4 box = {540, 960, 300, 120}) {
    eng::Object& o = image(name, parent, box);
    o.add<eng::Button>().onClick.bind(clicks, "hit");
    return o;
  }
  // One frame carrying these pointer events, at canvas points.
  void pointer(std::initializer_list<Step> steps) {
    eng::FrameInput in;
    const eng::Canvas* c = engine.ui.canvases().empty() ? nullptr : engine.ui.canvases().front();
    // Canvas points are converted through the first listed canvas. With none listed they go in
    // unchanged, so a test can still send events when there is no canvas to convert with.
    for (const Step& s : steps) in.pointer.push_back({s.type, c ? c->canvasToScreen(s.at) : s.at, 0, false});
    engine.tick(in);
  }
  void tap(glm::vec2 at) {
    // Press and release take a tick each. To put both in one frame, pass both steps to a single
    // pointer() call.
    pointer({{Type::Down, at}});
    pointer({{Type::Up, at}});
  }
  // Ends the frame so what a row built is gone before the next row.
  void clear(eng::Object& root) {
    world().destroy(root);
    frame();
    clicks.count = 0;
  }
};

// For the default button, kOn is the centre, kOff lies 400 units below its lower edge, and kEdge
// is one unit inside its upper-right corner at (690, 1020).
const glm::vec2 kOn{540, 960}, kOff{540, 500}, kEdge{689, 1019};

TEST_F(InteractionTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  struct Row {
    const char* name;
    // The outer list is frames and the inner list is the events of one frame. An empty inner list
    // is a frame that ticks with no pointer event, as when a finger rests.
    std::vector<std::vector<Step>> frames;
    int clicks;
  } rows[] = {
      {"tap on it", {{{Type::Down, kOn}}, {{Type::Up, kOn}}}, 1},
      {"tap at its inner edge", {{{Type::Down, kEdge}}, {{Type::Up, kEdge}}}, 1},
      {"pressed and released in one frame", {{{Type::Down, kOn}, {Type::Up, kOn}}}, 1},
      {"pressed on it, released elsewhere", {{{Type::Down, kOn}}, {{Type::Move, kOff}}, {{Type::Up, kOff}}}, 0},
      {"pressed elsewhere, released on it", {{{Type::Down, kOff}}, {{Type::Move, kOn}}, {{Type::Up, kOn}}}, 0},
      {"slid off and back before release",
       {{{Type::Down, kOn}}, {{Type::Move, kOff}}, {{Type::Move, kOn}}, {{Type::Up, kOn}}},
       1},
      {"held over several frames", {{{Type::Down, kOn}}, {}, {}, {}, {{Type::Up, kOn}}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& root = canvas("Canvas");
    button("Play", root);
    for (size_t i = 0; i < row.frames.size(); ++i) {
      eng::FrameInput in;
      // Points are passed without conversion, unlike in pointer(). This works only while screen
      // pixels equal canvas units, as they do on the reference screen.
      for (const Step& s : row.frames[i]) in.pointer.push_back({s.type, s.at, 0, false});
      engine.tick(in);
      // The click belongs to the release, never to an earlier frame.
      if (i + 1 < row.frames.size()) {
        EXPECT_EQ(clicks.count, 0) << "after frame " << i;
      }
    }
    EXPECT_EQ(clicks.count, row.clicks);
    clear(root);
  }
}

TEST_F(InteractionTest, TopmostRaycastTargetTakesThePress) {
  using Setup = std::function<void(InteractionTest&, eng::Object& root, eng::Object& play)>;
  // Centred on the button and larger than it, spanning x 240..840 and y 660..1260, so an object
  // with this box overlaps the whole button and only order or state decides who gets the press.
  const glm::vec4 cover{540, 960, 600, 600};
  struct Row {
    const char* name;
    // Several setups capture cover, so this has to be a std::function; the plain function pointers
    // used in the next test accept only lambdas without captures.
    Setup setup;
    int clicks;
  } rows[] = {
      {"nothing over it", [](auto&, auto&, auto&) {}, 1},
      {"image drawn over it", [&](auto& t, auto& root, auto&) { t.image("Cover", root, cover); }, 0},
      {"image drawn under it",
       [&](auto& t, auto& root, auto&) { t.image("Under", root, cover).setSiblingIndex(0); },
       1},
      {"image over it that is no raycast target",
       [&](auto& t, auto& root, auto&) {
         // The fixture is an auto parameter, so the type of this call's result is dependent and
         // the template keyword is needed for the compiler to read the angle bracket as a template
         // argument list.
         t.image("Cover", root, cover).template get<eng::Image>()->raycastTarget = false;
       },
       1},
      {"inactive image over it",
       [&](auto& t, auto& root, auto&) { t.image("Cover", root, cover).setActive(false); },
       1},
      {"label over it",
       [&](auto& t, auto& root, auto&) {
         eng::Object& o = t.world().create("Score", &root);
         eng::rectOf(o).setRect(540, 960, 600, 600);
         // raycastTarget is left at its default here, and the expected click shows that a label
         // lets presses through unless it is told otherwise.
         o.template add<eng::Label>().text = "123";
       },
       1},
      {"label over it made a raycast target",
       [&](auto& t, auto& root, auto&) {
         eng::Object& o = t.world().create("Score", &root);
         eng::rectOf(o).setRect(540, 960, 600, 600);
         o.template add<eng::Label>().raycastTarget = true;
       },
       0},
      {"its own caption, a raycast target",
       [&](auto& t, auto&, auto& play) {
         eng::Object& o = t.world().create("Caption", &play);
         eng::rectOf(o).stretch();
         // The caption lies over the whole button and takes the hit itself, yet the click still
         // counts because the button is found on its parent.
         o.template add<eng::Label>().raycastTarget = true;
       },
       1},
      {"a later canvas of higher order over it",
       [&](auto& t, auto&, auto&) { t.image("Cover", t.canvas("Popup", 5), cover); },
       0},
      {"a later canvas of lower order over it",
       [&](auto& t, auto&, auto&) { t.image("Cover", t.canvas("Backdrop", -5), cover); },
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& root = canvas("Canvas");
    eng::Object& play = button("Play", root);
    row.setup(*this, root, play);
    const eng::UISystem::HitResult hit = engine.ui.hitTest(root.get<eng::Canvas>()->canvasToScreen(kOn));
    // Ties the query to the event path: hitTest must report a button in exactly those rows where
    // the tap is expected to click.
    EXPECT_EQ(hit.button != nullptr, row.clicks == 1);
    // Holds even in the rows without a click, since whatever blocks the button is itself UI under
    // the pointer.
    EXPECT_TRUE(engine.ui.pointerOverUI(kOn));
    tap(kOn);
    EXPECT_EQ(clicks.count, row.clicks);
    // Some setups add a second root canvas that clear(root) would not reach. The loop runs over a
    // copy of the root list, so destroying objects cannot disturb it, and the counter's root is
    // spared because it has no canvas.
    for (eng::Object* r : std::vector<eng::Object*>(world().roots()))
      if (r->get<eng::Canvas>()) world().destroy(*r);
    clear(root);
  }
}

TEST_F(InteractionTest, ButtonsThatCannotTakeAPressGetNothing) {
  struct Row {
    const char* name;
    void (*disable)(eng::Object& root, eng::Object& panel, eng::Object& play);
    bool hit;  // whether the press still lands on its graphic
  } rows[] = {
      {"not interactable", [](auto&, auto&, eng::Object& p) { p.get<eng::Button>()->interactable = false; }, true},
      {"button component disabled",
       [](auto&, auto&, eng::Object& p) { p.get<eng::Button>()->setEnabled(false); },
       true},
      {"inactive", [](auto&, auto&, eng::Object& p) { p.setActive(false); }, false},
      {"parent inactive", [](auto&, eng::Object& panel, auto&) { panel.setActive(false); }, false},
      {"canvas disabled", [](eng::Object& root, auto&, auto&) { root.get<eng::Canvas>()->setEnabled(false); }, false},
      {"graphic disabled", [](auto&, auto&, eng::Object& p) { p.get<eng::Image>()->setEnabled(false); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& root = canvas("Canvas");
    // The panel gets no graphic, and neither does the canvas, so once the button's image is out of
    // play nothing else can be the hit target.
    eng::Object& panel = world().create("Panel", &root);
    eng::Object& play = button("Play", panel);
    row.disable(root, panel, play);
    const eng::UISystem::HitResult hit = engine.ui.hitTest(kOn);  // the reference screen: pixels are canvas units
    // A button that is switched off still has an image that absorbs the press, so target is set
    // while button is null. When the image itself is out, both are null.
    EXPECT_EQ(hit.target != nullptr, row.hit);
    EXPECT_EQ(hit.button, nullptr);
    tap(kOn);
    EXPECT_EQ(clicks.count, 0);
    clear(root);
  }
}

TEST_F(InteractionTest, MisboundClickIsLoggedOnceAndTheOtherBindingsStillRun) {
  struct Row {
    const char* name;
    void (*bind)(eng::Button& play, Clicks& clicks, eng::World& world);
    std::vector<std::string> mentions;  // what the one fault line must name
  } rows[] = {
      {"unknown operation", [](eng::Button& b, Clicks& c, eng::World&) { b.onClick.bind(c, "hti"); },
       {"Canvas/Play", "Button", "onClick", "\"hti\"", "Clicks", "\"Game\"", "hit"}},
      {"target destroyed",
       [](eng::Button& b, Clicks&, eng::World& w) {
         eng::Object& gone = w.create("Gone");
         b.onClick.bind(gone.add<Clicks>(), "hit");
         w.destroy(gone);
       },
       {"Canvas/Play", "Button", "onClick", "\"hit\"", "gone"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& root = canvas("Canvas");
    eng::Button& play = *button("Play", root).get<eng::Button>();
    // Drops the binding made by button(), so that the broken one comes first and the good one
    // second. A count of 1 then proves that the fault did not stop the bindings after it.
    play.onClick.bindings.clear();
    row.bind(play, clicks, world());
    play.onClick.bind(clicks, "hit");
    frame();  // a destroyed target is gone at the end of its frame
    // Discards anything logged during setup, so the single fault counted below can only come from
    // the tap.
    engine.log.clear();
    tap(kOn);
    EXPECT_EQ(clicks.count, 1);
    ASSERT_EQ(engine.log.count("UI fault"), 1u);
    for (const std::string& m : row.mentions) EXPECT_TRUE(engine.log.contains(m)) << m;
    clear(root);
  }
}

TEST_F(InteractionTest, ButtonTintShowsHeldAndDisabled) {
  eng::Object& root = canvas("Canvas");
  eng::Object& play = button("Play", root);
  eng::Button& b = *play.get<eng::Button>();
  play.get<eng::Image>()->color = {1, 0.5f, 0, 1};
  // Returns the colour with which the button is actually drawn. If it is not in the draw list the
  // result is all -1, which matches no expected colour and so fails the row.
  auto drawn = [&] {
    for (const auto& item : engine.ui.drawList())
      if (item.object == &play) return item.color;
    return eng::Color{-1, -1, -1, -1};
  };
  // These rows are steps in sequence on the same button, so their order matters: "released" needs
  // the press of "held" before it. The tint multiplies the image colour, for example green 0.5 *
  // 0.784 = 0.392 while held, and the disabled tint also halves alpha.
  struct Row {
    const char* name;
    std::function<void()> act;
    eng::Color expected;
  } rows[] = {
      {"idle", [] {}, {1, 0.5f, 0, 1}},
      {"held", [&] { pointer({{Type::Down, kOn}}); }, {0.784f, 0.392f, 0, 1}},
      {"released", [&] { pointer({{Type::Up, kOn}}); }, {1, 0.5f, 0, 1}},
      {"not interactable", [&] { b.interactable = false; }, {0.784f, 0.392f, 0, 0.5f}},
      {"pressed while not interactable", [&] { pointer({{Type::Down, kOn}}); }, {0.784f, 0.392f, 0, 0.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.act();
    const eng::Color c = drawn();
    EXPECT_NEAR(c.r, row.expected.r, 1e-3f);
    EXPECT_NEAR(c.g, row.expected.g, 1e-3f);
    EXPECT_NEAR(c.b, row.expected.b, 1e-3f);
    EXPECT_NEAR(c.a, row.expected.a, 1e-3f);
  }
}

// Three handlers run on one click: the counting binding from button(), then a listener that hides
// the panel and one that destroys it. The button must survive until its own event has finished.
TEST_F(InteractionTest, ClickHandlerMayTearDownTheInterface) {
  // A button that closes its own panel, and a second binding that destroys the panel outright.
  eng::Object& root = canvas("Canvas");
  eng::Object& panel = world().create("Panel", &root);
  eng::Button& close = *button("Close", panel).get<eng::Button>();
  close.onClick.addListener([&] { panel.setActive(false); });
  close.onClick.addListener([&] { world().destroy(panel); });
  tap(kOn);
  EXPECT_EQ(clicks.count, 1);
  // The destroyed panel goes away at the end of this frame, so panel and close must not be used
  // after it. The second tap then finds no button.
  frame();
  EXPECT_EQ(world().findAny("Canvas/Panel"), nullptr);
  tap(kOn);
  EXPECT_EQ(clicks.count, 1);
}

}  // namespace
