#pragma once
// The words of the word puzzle, in the order they are played. Each fits the ten-slot word bar.
#include <array>
#include <string_view>

namespace scenes {

inline constexpr std::array<std::string_view, 48> kWords = {
    "APPLE",  "MANGO",  "LEMON",   "PEACH",  "GRAPE",  "MELON",  "BERRY",  "KIWI",
    "PLUM",   "PEAR",   "LIME",    "CHERRY", "BANANA", "ORANGE", "PAPAYA", "GUAVA",
    "LYCHEE", "COCONUT", "APRICOT", "OLIVE", "QUINCE", "TOMATO", "JUICE",  "SWEET",
    "FRESH",  "SLICE",  "KNIFE",   "SPLASH", "SUMMER", "GARDEN", "TROPIC", "NECTAR",
    "PULP",   "SEED",   "ZEST",    "PEEL",   "BLEND",  "CITRUS", "PUNCH",  "SMOOTHIE",
    "HONEY",  "SUGAR",  "FRUIT",   "MINT",   "DATES",  "FIGS",   "WATERY", "JUMBO",
};

}  // namespace scenes
