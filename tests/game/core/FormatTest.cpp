#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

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

// A number's text is kept from one call to the next; a repeat must give the same text, and any other
// number, however close, its own.
TEST(FormatTest, KeptTextsChangeWithTheirNumberAndOnlyWithIt) {
  game::IntText score("Score: ");
  const std::pair<int64_t, const char*> ints[] = {
      {0, "Score: 0"}, {0, "Score: 0"}, {5, "Score: 5"}, {5, "Score: 5"}, {-5, "Score: -5"}, {0, "Score: 0"}};
  for (const auto& [value, text] : ints) EXPECT_EQ(score(value), text) << value;

  game::DecimalText decimal;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, std::string> floats[] = {
      {0.f, "0"},        {-0.f, "-0"}, {0.f, "0"}, {0.1f, "0.1"}, {std::nextafter(0.1f, 1.f), "0.10000001"},
      {nan, "nan"},      {nan, "nan"}, {0.1f, "0.1"}};
  for (const auto& [value, text] : floats) EXPECT_EQ(decimal(value), text) << text;
}

}  // namespace
