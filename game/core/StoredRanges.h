#pragma once
// The range of every int the main game keeps in the settings store, and what a stored value
// outside it becomes.
//
// A value outside its range is one that no play could have written: a store edited by hand, or
// left by a broken build. Read as it is, it breaks the game: a "Level" of 2147483647 overflows
// when the level after it is shown or reached, and a negative "Level" pays a negative level
// reward. Each range is what the game's own writers can produce, so a value the game wrote is
// never changed; a value outside it becomes what the game would take it for (a flag the game
// tests with == 1 reads as 0 whatever else it holds), or else the nearest value the game writes.
//
// Keys that the game only tests for presence ("versionControl", "tutMode", "firstBoss") and text
// ("lastSavedDate1", which the wheel's clock parses and falls back on by itself) have no range.
#include <cstdint>
#include <string_view>

#include "game/ui/Store.h"

namespace eng {
class SettingsStore;
class Log;
}  // namespace eng

namespace game {

struct StoredRange {
  std::string_view key;  // the key, or when `numbered` its prefix, followed by a knife's number
  bool numbered;
  int32_t min, max;
  int32_t belowBecomes, aboveBecomes;
};

// Far more levels than anyone plays (a level lasts minutes, so a million of them is years of play
// without a break), and small enough that the level's reward of 100 coins a level, doubled, stays
// well inside 32 bits.
inline constexpr int32_t kMaxLevel = 1'000'000;
inline constexpr int32_t kLastKnife = Store::kKnives - 1;
inline constexpr int32_t kLastWord = 47;  // the word list's 48 words

// clang-format off
inline constexpr StoredRange kStoredRanges[] = {
    // key              numbered  min  max        below      above       what the game writes
    // "Level" 0 is kept: the controller then plays with the scene's own level parameters.
    {"Level",           false,    0,   kMaxLevel, 1,         kMaxLevel}, // 1, +1 a level, 10
    {"coins",           false,    0,   INT32_MAX, 0,         INT32_MAX}, // rewards saturate; spent only when enough
    {"diamonds",        false,    0,   INT32_MAX, 0,         INT32_MAX}, // as coins
    {"totalJugs",       false,    0,   INT32_MAX, 0,         INT32_MAX}, // jugs added up, saturating
    {"WordNo",          false,    0,   kLastWord, 0,         0},         // the next word, back to 0 after the last
    {"selectedKnife",   false,    0,   kLastKnife, 0,        0},         // an owned knife; knife 0 is always owned
    {"currentKnife",    false,    0,   kLastKnife, 0,        0},         // the knife the store shows
    {"knifeUnlock",     true,     0,   1,         0,         0},         // 1 when owned, tested with == 1
    {"turn",            false,    0,   1,         0,         1},         // spins: set to 1, spent one at a time
    {"privacyPolicy",   false,    0,   1,         1,         1},         // 1 once shown; anything but 0 reads as shown
    {"initialSound",    false,    0,   1,         1,         1},         // anything but 0 reads as seeded
    {"WheelStart",      false,    0,   1,         1,         1},         // anything but 0 reads as started
    {"StoreVisit",      false,    0,   1,         0,         0},         // tested with == 1
    {"Rated",           false,    0,   1,         0,         0},         // tested with == 1
    {"onceSpinned",     false,    0,   1,         0,         0},         // tested with == 1
    {"sound",           false,    0,   1,         1,         1},         // 1 on, 0 off; seeded on
    {"music",           false,    0,   1,         1,         1},         // only 0 turns it off
};
// clang-format on

// Brings every stored value named above into its range, writing the correction back, with one
// log line for each. Runs where the game first reads its record, before anything uses it.
// Returns how many values were corrected.
int bringStoredValuesIntoRange(eng::SettingsStore& prefs, eng::Log& log);

}  // namespace game
