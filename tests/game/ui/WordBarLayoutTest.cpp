#include "game/ui/WordBarLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// Five slots of 100 units and one layer that the bar moves; the layer starts at x = 10 so that a
// shift added twice, or measured from 0, reads apart from the right one.
struct WordBarLayoutTest : test::EngineFixture {
  game::WordBarLayout* bar = nullptr;
  std::vector<eng::Label*> slots;
  eng::RectTransform* layer = nullptr;

  WordBarLayoutTest() {
    eng::Object& o = world().create("wordBar");
    bar = &o.add<game::WordBarLayout>();
    bar->pitch = 100.f;
    for (int i = 0; i < 5; ++i) {
      slots.push_back(&world().create("slot" + std::to_string(i), &o).add<eng::Label>());
      bar->slots.push_back(*slots.back());
    }
    eng::Object& l = world().create("letters", &o);
    layer = &eng::rectOf(l);
    layer->anchoredPosition.x = 10.f;
    bar->layers.push_back(l);
  }
  void show(const std::string& word) {
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->text = i < word.size() ? std::string(1, word[i]) : "";
  }
};

// The shift counts the slots after the last letter, whatever lies before it, and follows the word
// as it changes from frame to frame.
TEST_F(WordBarLayoutTest, TheWordSitsInTheMiddleOfTheSlotsAfterItsLastLetter) {
  struct Row {
    const char* name;
    std::vector<const char*> texts;
    float x;
  };
  const Row rows[] = {
      {"no word", {"", "", "", "", ""}, 10.f + 250.f},
      {"the longest word", {"A", "B", "C", "D", "E"}, 10.f},
      {"three letters", {"A", "B", "C", "", ""}, 10.f + 100.f},
      {"an empty slot before the last letter counts as used", {"", "", "C", "", ""}, 10.f + 100.f},
      {"one letter", {"A", "", "", "", ""}, 10.f + 200.f},
      {"only the last slot", {"", "", "", "", "E"}, 10.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->text = row.texts[i];
    frame();
    EXPECT_FLOAT_EQ(layer->anchoredPosition.x, row.x);
    frame();
    EXPECT_FLOAT_EQ(layer->anchoredPosition.x, row.x) << "a steady word moves nothing";
  }
}

// A slot whose label is gone shows nothing.
TEST_F(WordBarLayoutTest, ASlotWithoutItsLabelCountsAsEmpty) {
  show("ABCDE");
  frame();
  world().destroy(slots[4]->object());
  world().destroy(slots[3]->object());
  frame();
  frame();
  EXPECT_FLOAT_EQ(layer->anchoredPosition.x, 10.f + 100.f);
}

}  // namespace
