/*
 * Turns the text of the ads configuration into a Behaviour and gives its per-unit settings back to
 * the networks. Behaviour::set trims one key and value, tries the network-wide keys first and
 * takes what is left as UNIT.setting. The small parsers above it return an empty string on success
 * or the text of the fault, and write their output only on success, so a bad line leaves the
 * earlier setting in place. Names of errors are parsed and printed from one table.
 */
#include "engine/ads/Behaviour.h"

#include <charconv>
#include <cmath>

namespace eng::ads {

namespace {

// Indexed by the enum's value in nameOf and turned back into it by parseAdError, so the order here
// must follow AdError's and a new error needs its name in the same place.
const char* const kErrorNames[] = {"NoFill",   "Timeout",        "InvalidRequest", "NotInitialized",
                                   "NotReady", "AlreadyShowing", "PlaybackFailed", "InternalError"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string yesNo(std::string_view value, bool& out) {
  if (value == "yes" || value == "true" || value == "on" || value == "1") out = true;
  else if (value == "no" || value == "false" || value == "off" || value == "0") out = false;
  else return std::string("'").append(value).append("' is not yes or no");
  return {};
}

std::string seconds(std::string_view value, double& out) {
  double v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  // The whole text must be the number: "5s" parses as 5 but stops before the end, so it is
  // refused. from_chars also accepts "inf" and "nan", which isfinite keeps out.
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0 || v > 3600)
    return std::string("'").append(value).append("' is not a number of seconds from 0 to 3600");
  out = v;
  return {};
}

std::string failure(std::string_view value, std::optional<AdError>& out) {
  if (value == "none") {
    // "none" clears a failure set earlier, so a later line can undo it.
    out.reset();
    return {};
  }
  AdError e;
  if (!parseAdError(value, e)) {
    std::string known = "none";
    for (const char* n : kErrorNames) known += std::string(", ") + n;
    return std::string("'").append(value).append("' is not one of ").append(known);
  }
  out = e;
  return {};
}

}  // namespace

std::string_view nameOf(AdError e) { return kErrorNames[size_t(e)]; }

bool parseAdError(std::string_view text, AdError& out) {
  for (size_t i = 0; i < std::size(kErrorNames); ++i)
    if (text == kErrorNames[i]) {
      out = AdError(i);
      return true;
    }
  return false;
}

const UnitBehaviour& Behaviour::unit(std::string_view name) const {
  // Shared by all unknown names and returned by reference, so asking for a unit never adds it to
  // the map.
  static const UnitBehaviour defaults;
  const auto it = units.find(name);
  return it == units.end() ? defaults : it->second;
}

std::string Behaviour::set(std::string_view key, std::string_view value) {
  key = trim(key);
  value = trim(value);
  if (key == "latency") return seconds(value, latency);
  if (key == "raises") return yesNo(value, raises);
  if (key == "initFailure") return failure(value, initFailure);
  if (key == "videoSeconds") return seconds(value, videoSeconds);
  if (key == "interstitialSeconds") return seconds(value, interstitialSeconds);
  if (key == "rewardAmount") return seconds(value, rewardAmount).empty() ? std::string() : std::string("'").append(value).append("' is not an amount from 0 to 3600");
  if (key == "rewardType") {
    rewardType = std::string(value);
    return {};
  }
  if (key == "sampleUnits") {
    sampleUnits.clear();
    while (!value.empty()) {
      const size_t comma = value.find(',');
      const std::string_view one = trim(value.substr(0, comma));
      // Empty pieces are skipped: "a, ,b," gives a and b. An empty value leaves the set empty.
      if (!one.empty()) sampleUnits.emplace(one);
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return {};
  }
  // UNIT.setting: the unit's name may itself hold dots, so the setting is what follows the last.
  const size_t dot = key.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "unknown key '" + std::string(key) + "'";
  const std::string_view name = key.substr(0, dot), setting = key.substr(dot + 1);
  // Works on a copy that starts from the unit's present settings, so several lines for one unit
  // add up; it is stored only if this line was good, and a misspelt setting creates no unit.
  UnitBehaviour u = unit(name);
  std::string problem;
  if (setting == "fill") problem = yesNo(value, u.fill);
  else if (setting == "loadFailure") problem = failure(value, u.loadFailure);
  else if (setting == "showFailure") problem = failure(value, u.showFailure);
  else if (setting == "video") problem = yesNo(value, u.video);
  else return "unknown key '" + std::string(key) + "'";
  if (problem.empty()) units.insert_or_assign(std::string(name), u);
  return problem;
}

}  // namespace eng::ads
