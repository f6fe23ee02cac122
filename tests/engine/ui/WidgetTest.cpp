/*
 * Exercises filled images, sliders, scroll views, event triggers and toggles through pointer
 * events, and the functions that read back what a widget shows. The base fixture supplies a
 * canvas, a call counter and helpers that send one event per frame; a derived one adds a scrolling
 * list with a clickable item. Tests press, move and release, then check both the widget's own
 * state and whether its callbacks ran. Several also go through the draw list, to see what would be
 * shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetInfo.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using Type = eng::PointerEvent::Type;

struct Calls : eng::ComponentOf<Calls> {
  int count = 0;
  void hit() { ++count; }
  std::span<const eng::Operation> operations() const override {
    static const eng::Operation table[] = {eng::op<&Calls::hit>("hit")};
    return table;
  }
};

// The reference screen, 1080 x 1920: screen pixels are canvas units, so points read as layout.
struct WidgetTest : EngineFixture {
  Calls& calls = world().create("Game").add<Calls>();
  // Built in a lambda because a member initialiser must be one expression, while the object needs
  // a canvas component before anything is hung from it. Members of the derived fixture rely on it
  // being ready.
  eng::Object& canvas = [this]() -> eng::Object& {
    eng::Object& o = world().create("Canvas");
    o.add<eng::Canvas>();
    return o;
  }();

  // r holds centre x, centre y, width and height, measured from the parent's lower-left corner.
  eng::Object& box(const std::string& name, eng::Object& parent, glm::vec4 r) {
    eng::Object& o = world().create(name, &parent);
    eng::rectOf(o).setRect(r.x, r.y, r.z, r.w);
    o.add<eng::Image>();
    return o;
  }
  void send(Type type, glm::vec2 at) {
    eng::FrameInput in;
    in.pointer.push_back({type, at, 0, false});
    engine.tick(in);
  }
  // Press, move through each point a frame at a time, release at the last.
  void drag(glm::vec2 from, std::initializer_list<glm::vec2> through) {
    send(Type::Down, from);
    glm::vec2 at = from;
    for (glm::vec2 p : through) send(Type::Move, at = p);
    send(Type::Up, at);
  }
};

TEST_F(WidgetTest, FillAmountStaysWithinEmptyAndFull) {
  eng::Object& bar = box("Bar", canvas, {540, 960, 600, 40});
  eng::Image& image = *bar.get<eng::Image>();
  // Needed for the check through widgetFill(), which reports no fill at all for an image without a
  // fill method.
  image.fillMethod = eng::FillMethod::Horizontal;
  struct Row {
    const char* name;
    float set, expected;
  } rows[] = {
      {"below empty", -0.5f, 0.f},
      {"part way", 0.25f, 0.25f},
      {"past full", 1.7f, 1.f},
      {"not a number", std::nanf(""), 0.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Out-of-range values are pulled to the nearest end, and a NaN has to become 0. NaN needs its
    // own case because comparisons with it are false, so it can slip through an ordinary clamp.
    image.setFillAmount(row.set);
    EXPECT_EQ(image.fillAmount(), row.expected);
    EXPECT_EQ(eng::widgetFill(bar), row.expected);
  }
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRange) {
  // Track along canvas x 240..840; fill and handle live in full-size areas of the slider.
  struct Row {
    const char* name;
    bool wholeNumbers, interactable;
    glm::vec2 press;
    std::vector<glm::vec2> moves;
    // The value follows the position along the track: a press at x 390 is (390 - 240) / 600 =
    // 0.25, giving 10 + 0.25 * 10 = 12.5. In the whole-number row x 438 gives 13.3, rounded to 13.
    // The 6-pixel drag reaches 15.1, so a slider does not wait for the 10 pixels that a scroll
    // drag needs.
    float expected;
  } rows[] = {
      {"press at a quarter", false, true, {390, 960}, {}, 12.5f},
      {"dragged past the right end", false, true, {540, 960}, {{700, 960}, {1000, 990}}, 20.f},
      {"dragged past the left end", false, true, {540, 960}, {{100, 900}}, 10.f},
      {"a small drag moves it at once", false, true, {540, 960}, {{546, 960}}, 15.1f},
      {"whole numbers", true, true, {438, 960}, {}, 13.f},
      {"not interactable", false, false, {390, 960}, {{800, 960}}, 15.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& root = world().create("Volume", &canvas);
    eng::rectOf(root).setRect(540, 960, 600, 40);
    root.add<eng::Image>();  // the track: what a press lands on
    eng::Object& fillArea = world().create("Fill Area", &root);
    eng::rectOf(fillArea).stretch();
    eng::Object& fill = box("Fill", fillArea, {0, 0, 0, 0});
    eng::rectOf(fill).stretch();
    eng::Slider& slider = root.add<eng::Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    slider.fillRect = eng::rectOf(fill);
    slider.wholeNumbers = row.wholeNumbers;
    slider.interactable = row.interactable;
    // Sets the starting value silently and before the callback is bound, so that calls counted
    // later come from the pointer alone.
    slider.setValueWithoutNotify(15);
    slider.onValueChanged.bind(calls, "hit");
    calls.count = 0;

    send(Type::Down, row.press);
    for (glm::vec2 m : row.moves) send(Type::Move, m);
    send(Type::Up, row.moves.empty() ? row.press : row.moves.back());
    EXPECT_NEAR(slider.value(), row.expected, 1e-3f);
    // Only whether the callback ran is checked, not how often, since a drag may report several
    // changes. A row that ends at the starting 15 must not have reported any.
    EXPECT_EQ(calls.count > 0, row.expected != 15.f);
    // Called for its effect and not its result: the fill's anchor is read only once the draw list
    // has been built from the new value.
    engine.ui.drawList();
    EXPECT_NEAR(eng::rectOf(fill).anchorMax.x, slider.normalizedValue(), 1e-6f);
    world().destroy(root);
    frame();
  }
}

TEST_F(WidgetTest, SliderValueStaysInsideARangeChangedByCode) {
  eng::Object& o = world().create("Health", &canvas);
  eng::rectOf(o).setRect(540, 960, 600, 40);
  eng::Slider& slider = o.add<eng::Slider>();
  slider.maxValue = 10;
  slider.setValue(8);
  slider.maxValue = 5;
  // Nothing sets the value again after the maximum drops from 10 to 5, yet reading it must give 5
  // and not the 8 set before.
  EXPECT_EQ(slider.value(), 5.f);
  EXPECT_EQ(eng::widgetFill(o), 1.f);
  slider.minValue = 6;
  slider.maxValue = 6;
  EXPECT_EQ(slider.value(), 6.f);
  // With both ends at 6 the range has no width, and the normalised value must be 0 and not the
  // result of dividing zero by zero.
  EXPECT_EQ(slider.normalizedValue(), 0.f);
}

struct ScrollFixture : WidgetTest {
  // A 600 x 800 viewport at canvas x 240..840, y 560..1360, over a 2000-tall list hung from its top.
  eng::Object& view = box("Store", canvas, {540, 960, 600, 800});
  eng::Object& list = world().create("List", &view);
  eng::ScrollRect& scroll = view.add<eng::ScrollRect>();
  eng::Object& item = box("Item", list, {300, 1900, 400, 100});  // 100 below the list's top

  ScrollFixture() {
    view.add<eng::RectMask2D>();
    eng::RectTransform& content = eng::rectOf(list);
    // Anchor and pivot are both at the top centre, so position 0 lines the list's top up with the
    // viewport's, and a positive y pushes the list up to reveal what is below. The furthest scroll
    // is 2000 - 800 = 1200.
    content.setAnchored({0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 2000});
    scroll.content = content;
    scroll.horizontal = false;
    item.add<eng::Button>().onClick.bind(calls, "hit");
  }
  float scrolled() const { return scroll.content->anchoredPosition.y; }
};

TEST_F(ScrollFixture, DragScrollsWithinTheContentAndTapsStillReachItems) {
  // The item's centre starts at canvas (540, 1260).
  struct Row {
    const char* name;
    glm::vec2 from;
    std::vector<glm::vec2> through;
    // Movement counts from the point where the drag begins, not from the press: pressing at 700,
    // starting at 720 and ending at 1020 scrolls 300. The wobble of (3, 4) is only 5 pixels long,
    // so it remains a tap.
    float scrolled;
    int clicks;
  } rows[] = {
      {"tap on the item", {540, 1260}, {}, 0, 1},
      {"small wobble on the item is still a tap", {540, 1260}, {{543, 1264}}, 0, 1},
      // A drag begins once the pointer is 10 pixels from the press; the list follows from there.
      {"drag up", {540, 700}, {{540, 720}, {540, 850}, {540, 1020}}, 300, 0},
      {"drag that starts on the item scrolls instead", {540, 1260}, {{540, 1280}, {560, 1370}}, 90, 0},
      {"drag up past the end", {540, 600}, {{540, 620}, {540, 1000}, {540, 1350}, {540, 5000}}, 1200, 0},
      {"drag down past the start", {540, 1300}, {{540, 1280}, {540, 900}, {540, 600}}, 0, 0},
  };
  scroll.inertia = false;  // positions at release, without the coast that follows
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one list, so the scroll position left by the previous row has to be undone
    // first.
    scroll.content->anchoredPosition = {0, 0};
    calls.count = 0;
    send(Type::Down, row.from);
    glm::vec2 at = row.from;
    for (glm::vec2 p : row.through) send(Type::Move, at = p);
    send(Type::Up, at);
    EXPECT_NEAR(scrolled(), row.scrolled, 1e-3f);
    EXPECT_EQ(scroll.content->anchoredPosition.x, 0.f);  // horizontal scrolling is off
    EXPECT_EQ(calls.count, row.clicks);
  }
}

TEST_F(ScrollFixture, ItemScrolledOutOfTheViewportCannotBeTapped) {
  scroll.content->anchoredPosition = {0, 200};  // the item's centre is now at y 1460, above the viewport
  const glm::vec2 itemCentre = *engine.ui.screenCentre(item);
  EXPECT_NEAR(itemCentre.y, 1460.f, 1e-3f);
  // The item still has a screen centre, but the viewport ends at y 1360 and its mask also cuts off
  // hits, so nothing is found at 1460.
  EXPECT_EQ(engine.ui.hitTest(itemCentre).target, nullptr);
  send(Type::Down, itemCentre);
  send(Type::Up, itemCentre);
  EXPECT_EQ(calls.count, 0);
}

TEST_F(ScrollFixture, FlingCoastsToAStopWithinTheContent) {
  // The furthest scroll becomes 4000 - 800 = 3200, the limit checked below. The list grows
  // downwards because its pivot is at the top.
  list.get<eng::RectTransform>()->sizeDelta.y = 4000;  // room to coast without reaching the end
  send(Type::Down, {540, 700});
  for (float y : {720.f, 820.f, 920.f, 1020.f}) send(Type::Move, {540, y});
  EXPECT_NEAR(scrolled(), 300.f, 1e-3f);
  send(Type::Up, {540, 1020});
  EXPECT_GT(scroll.velocity.y, 0.f);
  frames(60);
  const float afterOneSecond = scrolled();
  // The drag itself scrolled 300, so passing 600 means the coast has covered at least as much
  // again.
  EXPECT_GT(afterOneSecond, 600.f);
  frames(300);
  // The speed must reach exactly zero and not merely become small; the extra frame at the end
  // confirms that the list no longer creeps.
  EXPECT_EQ(scroll.velocity.y, 0.f);
  EXPECT_GT(scrolled(), afterOneSecond);
  EXPECT_LE(scrolled(), 3200.f);
  const float rest = scrolled();
  frame();
  EXPECT_EQ(scrolled(), rest);
}

TEST_F(ScrollFixture, TriggerForPressesLeavesTheDragToTheScrollView) {
  // The store snaps its pages on release: it listens for presses on the view it scrolls.
  eng::Object& page = box("Page", list, {300, 1500, 600, 600});
  page.get<eng::Image>()->raycastTarget = true;
  eng::EventTrigger& trigger = page.add<eng::EventTrigger>();
  int downs = 0, ups = 0;
  trigger.pointerDown.addListener([&] { ++downs; });
  trigger.pointerUp.addListener([&] { ++ups; });
  scroll.inertia = false;
  drag({540, 800}, {{540, 820}, {540, 1020}});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_NEAR(scrolled(), 200.f, 1e-3f);
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckOnlyWhenOn) {
  eng::Object& sound = box("sound", canvas, {540, 960, 100, 100});
  eng::Object& check = box("Checkmark", sound, {50, 50, 80, 80});
  eng::Toggle& toggle = sound.add<eng::Toggle>();
  toggle.graphic = check.get<eng::Image>();
  std::vector<bool> changes;
  toggle.onValueChanged.addListener([&](bool on) { changes.push_back(on); });
  // Returns -1 when the check is not in the draw list, which keeps "not drawn" apart from "drawn
  // with alpha 0", the state expected when the toggle is off.
  auto checkAlpha = [&] {
    for (const auto& item : engine.ui.drawList())
      if (item.object == &check) return item.color.a;
    return -1.f;
  };
  EXPECT_EQ(checkAlpha(), 1.f);
  // The check mark sits over the middle of the toggle, so this tap falls on the child and still
  // has to flip the parent. The toggle starts on, hence the first change is to false.
  drag({540, 960}, {});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(checkAlpha(), 0.f);
  drag({540, 960}, {});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetTest, DumpReadsWhatEachWidgetShows) {
  eng::Object& score = world().create("scoreText", &canvas);
  eng::rectOf(score);
  score.add<eng::Label>().text = "Score: 12";
  eng::Object& bar = box("healthbar", canvas, {540, 100, 600, 40});
  bar.get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
  bar.get<eng::Image>()->setFillAmount(0.4f);
  eng::Object& picture = box("knifeImage", canvas, {540, 900, 200, 200});
  eng::Object& spin = box("TurnButton", canvas, {540, 400, 200, 100});
  spin.add<eng::Button>().interactable = false;
  eng::Object& empty = world().create("Characters", &canvas);
  // An empty optional means that the widget has no such property, which differs from an empty
  // text, a fill of 0 or a false flag. Comparing whole optionals checks presence and value
  // together.
  struct Row {
    const char* name;
    const eng::Object* object;
    std::optional<std::string> text;
    std::optional<float> fill;
    std::optional<bool> interactable;
  } rows[] = {
      {"label", &score, "Score: 12", std::nullopt, std::nullopt},
      {"filled image", &bar, std::nullopt, 0.4f, std::nullopt},
      {"plain image has no fill", &picture, std::nullopt, std::nullopt, std::nullopt},
      {"button", &spin, std::nullopt, std::nullopt, false},
      {"no widget", &empty, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(eng::widgetText(*row.object), row.text);
    EXPECT_EQ(eng::widgetFill(*row.object), row.fill);
    EXPECT_EQ(eng::widgetInteractable(*row.object), row.interactable);
  }
}

}  // namespace
