#include "game/core/StoredRanges.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"

namespace game {

namespace {

// "knifeUnlock12" is knife 12's; "knifeUnlock" alone, "knifeUnlock012" or "knifeUnlock99" belong
// to no knife of the store and are left alone.
bool namesAKnife(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return false;
  const std::string_view digits = key.substr(prefix.size());
  if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
  if (!std::ranges::all_of(digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) return false;
  return std::stoi(std::string(digits)) <= kLastKnife;
}

}  // namespace

int bringStoredValuesIntoRange(eng::SettingsStore& prefs, eng::Log& log) {
  int corrected = 0;
  auto check = [&](const std::string& key, const StoredRange& r) {
    // An absent key, or one of another kind, reads as in range: the game's seeding sees to it.
    const int32_t v = prefs.getInt(key, r.min);
    if (v >= r.min && v <= r.max) return;
    const int32_t becomes = v < r.min ? r.belowBecomes : r.aboveBecomes;
    log.line("record: stored \"" + key + "\" " + std::to_string(v) + " is outside " + std::to_string(r.min) + ".." +
             std::to_string(r.max) + ", where every value the game writes lies; it becomes " + std::to_string(becomes));
    prefs.setInt(key, becomes);
    ++corrected;
  };
  std::vector<std::string> keys;
  for (const StoredRange& r : kStoredRanges) {
    if (!r.numbered) {
      check(std::string(r.key), r);
      continue;
    }
    if (keys.empty())
      for (const auto& [key, value] : prefs.entries()) keys.push_back(key);
    for (const std::string& key : keys)
      if (namesAKnife(key, r.key)) check(key, r);
  }
  return corrected;
}

}  // namespace game
