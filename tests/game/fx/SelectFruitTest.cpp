#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/fx/SelectFruit.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using SelectFruitTest = EngineFixture;

TEST_F(SelectFruitTest, EachButtonOperationSelectsItsFruitKind) {
  auto& picker = world().create("picker").add<game::SelectFruit>();
  struct Row {
    const char* op;
    int32_t index;
  };
  // Pineapple first, so that Apple has something to change.
  const Row rows[] = {{"Pineapple", 5}, {"Apple", 0}, {"Orange", 1}, {"Kiwi", 2}, {"Lemon", 3}, {"Watermelon", 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.op);
    // Reached by name, as a button's binding reaches it.
    const eng::Operation* op = eng::findOperation(picker.operations(), row.op);
    ASSERT_NE(op, nullptr);
    op->call(picker);
    EXPECT_EQ(picker.index, row.index);
  }
}

}  // namespace
