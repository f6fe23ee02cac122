/*
 * Checks a component that mirrors two force values onto a pair of sliders and labels. The fixture
 * builds the component with its four widgets as children and counts the sliders' change events.
 * The tests then write the forces directly, run a frame and read the widgets.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/fx/TempForce.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct TempForceTest : EngineFixture {
  game::TempForce* forces = nullptr;
  eng::Slider *left = nullptr, *right = nullptr;
  eng::Label *leftText = nullptr, *rightText = nullptr;
  int changes = 0;

  void SetUp() override {
    // The references are filled in while the build is open, so the component already has its
    // sliders and labels when it wakes.
    world().beginBuild();
    eng::Object& o = world().create("forces");
    forces = &o.add<game::TempForce>();
    left = &world().create("leftSlider", &o).add<eng::Slider>();
    right = &world().create("rightSlider", &o).add<eng::Slider>();
    leftText = &world().create("leftText", &o).add<eng::Label>();
    rightText = &world().create("rightText", &o).add<eng::Label>();
    forces->leftSlider = *left;
    forces->rightSlider = *right;
    forces->leftText = *leftText;
    forces->rightText = *rightText;
    world().endBuild();
    // Listening starts after the build has ended, so value changes made while waking up aren't
    // counted.
    for (eng::Slider* s : {left, right}) s->onValueChanged.addListener([this](float) { ++changes; });
  }
};

// No frame runs here: the range must be in place as soon as the build ends.
TEST_F(TempForceTest, SlidersRunFromAHundredthToOne) {
  for (eng::Slider* s : {left, right}) {
    EXPECT_FLOAT_EQ(s->minValue, 0.01f);
    EXPECT_FLOAT_EQ(s->maxValue, 1.f);
  }
}

TEST_F(TempForceTest, EachFrameTheSlidersAndLabelsShowTheForces) {
  struct Row {
    float leftForce, rightForce;
    const char *leftLabel, *rightLabel;
  };
  // The label texts carry no padding zeros: 1 is written "1" and 0.5 is "0.5".
  const Row rows[] = {
      {0.5f, 0.25f, "0.5", "0.25"},
      {0.1f, 1.f, "0.1", "1"},
      {0.01f, 0.37f, "0.01", "0.37"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.leftLabel);
    forces->leftForce = row.leftForce;
    forces->rightForce = row.rightForce;
    frame();
    EXPECT_FLOAT_EQ(left->value(), row.leftForce);
    EXPECT_FLOAT_EQ(right->value(), row.rightForce);
    EXPECT_EQ(leftText->text, row.leftLabel);
    EXPECT_EQ(rightText->text, row.rightLabel);
  }
  // Showing a force is not a player's change of it.
  EXPECT_EQ(changes, 0);
}

}  // namespace
