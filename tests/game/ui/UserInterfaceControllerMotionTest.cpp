#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MenuVisibility.h"
#include "scenes/Build.h"
#include "support/EngineFixture.h"

namespace {

using eng::AnimKey;
using eng::AnimProperty;
using eng::AnimTrack;

// A panel as the menu layer builds one: a dim that stays put, a card that slides, and a prop in
// world space hung below it, with an entrance of 0.3 s that rises 120 canvas units and fades in.
struct PanelMotionTest : test::EngineFixture {
  eng::Object* panel = nullptr;
  eng::RectTransform* card = nullptr;
  eng::Image* dim = nullptr;
  eng::Image* board = nullptr;
  eng::Label* caption = nullptr;
  eng::SpriteRenderer* prop = nullptr;
  glm::vec2 rest{0.f};

  void SetUp() override {
    world().beginBuild();
    eng::Object& c = scenes::canvas(world(), "Canvas", 0);
    panel = &scenes::group(c, "panel");
    dim = &scenes::image(*panel, "Dim", scenes::kFullScreen, "", {0, 0, 0, 0.5f});
    eng::Object& cardObj = scenes::group(*panel, "Card", {540, 960, 800, 800});
    card = cardObj.get<eng::RectTransform>();
    rest = card->anchoredPosition;
    board = &scenes::image(cardObj, "Board", {540, 960, 800, 800}, "panel");
    caption = &scenes::label(cardObj, "Caption", {540, 1200, 600, 100}, "HELLO", 60);
    eng::Object& propObj = scenes::sprite(world(), nullptr, "prop", {2.f, 3.f, 0.f}, "fruit_apple", {1.f, 1.f});
    propObj.setParent(panel, true);
    prop = propObj.get<eng::SpriteRenderer>();

    auto controller = std::make_shared<eng::AnimatorController>();
    controller->states.push_back(eng::AnimState(
        "Open", 0.3, false, {}, {},
        {AnimTrack(AnimProperty::Alpha, {{0, 0.f}, {0.3, 1.f}}),
         AnimTrack(AnimProperty::LocalPosition, {{0, glm::vec3(0, -120, 0)}, {0.3, glm::vec3(0.f)}})}));
    panel->add<eng::Animator>().controller = controller;
    panel->add<game::MenuVisibility>().slide = cardObj;
    world().endBuild();
  }
};

TEST_F(PanelMotionTest, TheEntranceMovesTheCardAndFadesEverythingBelowWhileTheirOwnLooksSurvive) {
  frames(9);  // halfway, by the animator's own clock
  const float u = float(panel->get<eng::Animator>()->stateTime() / 0.3);
  ASSERT_GT(u, 0.4f);
  ASSERT_LT(u, 0.6f);
  EXPECT_NEAR(card->anchoredPosition.y, rest.y - 120 * (1 - u), 1e-3f);
  EXPECT_EQ(card->anchoredPosition.x, rest.x);
  EXPECT_NEAR(board->color.a, u, 1e-5f);
  EXPECT_NEAR(dim->color.a, 0.5f * u, 1e-5f) << "the dim keeps its own alpha as the base";
  EXPECT_NEAR(prop->color.a, u, 1e-5f);
  EXPECT_EQ(panel->transform.localPosition(), glm::vec3(0.f));
  EXPECT_EQ(prop->object().transform.position(), glm::vec3(2.f, 3.f, 0.f)) << "canvas units moved a world prop";

  // Someone recolours the caption halfway: that is its look from now on.
  caption->color.a = 0.8f;
  runUntil(0.5);
  EXPECT_EQ(card->anchoredPosition, rest);
  EXPECT_EQ(board->color.a, 1.f);
  EXPECT_EQ(dim->color.a, 0.5f);
  EXPECT_EQ(prop->color.a, 1.f);
  EXPECT_EQ(caption->color.a, 0.8f);

  // Layout code that moves the card after the entrance keeps its move.
  card->anchoredPosition.x += 40;
  frames(5);
  EXPECT_EQ(card->anchoredPosition.x, rest.x + 40);
}

}  // namespace
