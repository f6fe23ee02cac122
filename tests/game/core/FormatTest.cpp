#include <gtest/gtest.h>

#include "game/core/Format.h"

namespace {

TEST(FormatTest, ShortestDecimalWritesTheFewestDigitsThatReadBackAsTheSameFloat) {
  struct Row {
    float value;
    const char* expected;
  };
  const Row rows[] = {
      {0.5f, "0.5"}, {1.f, "1"},         {0.1f, "0.1"},   {0.01f, "0.01"},  {0.37f, "0.37"},
      {0.f, "0"},    {-2.25f, "-2.25"},  {100.f, "100"},  {1.f / 3, "0.33333334"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(game::shortestDecimal(row.value), row.expected);
  }
}

}  // namespace
