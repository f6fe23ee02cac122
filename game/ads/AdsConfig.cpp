/*
 * Fills one AdsConfig by parsing up to three texts over it in turn, so a plain field keeps the
 * last good value given for its key. The loader finds and reads each file and hands its text to
 * the line reader, which splits off key and value for a setter that stores them or returns a
 * complaint. Complaints gather in the config and are logged at the end. Override lines sit in
 * process-wide text, so they affect only loads made while an override is alive.
 */
#include "game/ads/AdsConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A function-local static, built at first use, so an override made during static initialisation
// still finds it constructed.
std::string& overrideLines() {
  static std::string lines;
  return lines;
}

// Strips '\r' at the end too, so files with CRLF line ends read the same. The result views the
// caller's text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Returns an empty string on success, otherwise the problem without its source and line, which
// read() adds.
std::string setField(AdsConfig& c, std::string_view key, std::string_view value) {
  struct Text {
    std::string_view key;
    std::string AdsConfig::*field;
  };
  // A new text field needs a row here, or its key is reported as unknown.
  static constexpr Text kTexts[] = {
      {"myPrimaryBannerID1", &AdsConfig::myPrimaryBannerID1},
      {"myPrimaryBannerID2", &AdsConfig::myPrimaryBannerID2},
      {"myPrimaryIntersID", &AdsConfig::myPrimaryIntersID},
      {"myPrimaryRewardedID", &AdsConfig::myPrimaryRewardedID},
      {"mySecondaryGameID", &AdsConfig::mySecondaryGameID},
      {"mySecondaryinterID", &AdsConfig::mySecondaryinterID},
      {"mySecondaryRewadedID", &AdsConfig::mySecondaryRewadedID},
      {"testPrimaryBannerID1", &AdsConfig::testPrimaryBannerID1},
      {"testPrimaryBannerID2", &AdsConfig::testPrimaryBannerID2},
      {"testPrimaryIntersID", &AdsConfig::testPrimaryIntersID},
      {"testPrimaryRewardedID", &AdsConfig::testPrimaryRewardedID},
  };
  for (const Text& t : kTexts)
    if (key == t.key) {
      c.*t.field = std::string(value);
      return {};
    }
  if (key == "TestAds") {
    if (value == "true" || value == "yes" || value == "1") c.TestAds = true;
    else if (value == "false" || value == "no" || value == "0") c.TestAds = false;
    else return std::string("'").append(value).append("' is not true or false");
    return {};
  }
  if (key == "myBannerPosition") {
    if (value == "Top") c.myBannerPosition = BannerPos::Top;
    else if (value == "Bottom") c.myBannerPosition = BannerPos::Bottom;
    else return std::string("'").append(value).append("' is not Top or Bottom");
    return {};
  }
  // substr clamps, so a key shorter than the prefix simply fails to match.
  for (auto [prefix, behaviour] : {std::pair{std::string_view("primaryNetwork."), &c.primaryNetwork},
                                   std::pair{std::string_view("secondaryNetwork."), &c.secondaryNetwork}})
    if (key.substr(0, prefix.size()) == prefix) return behaviour->set(key.substr(prefix.size()), value);
  return "unknown key '" + std::string(key) + "'";
}

bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

void AdsConfig::read(std::string_view text, std::string_view source) {
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the same text would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    // The cut comes before the split, so no value can contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    // Only the first '=' splits: "a = b=c" gives the value "b=c".
    const size_t eq = line.find('=');
    std::string problem = eq == std::string_view::npos
                              ? "no '=' in '" + std::string(line) + "'"
                              : setField(*this, trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    if (!problem.empty()) problems.push_back(std::string(source) + ":" + std::to_string(number) + ": " + problem);
  }
}

std::string adsConfigPath() {
  if (const char* env = std::getenv("TAMBLOR_ASSETS"); env && *env) return (fs::path(env) / "ads.cfg").string();
  std::error_code ec;
  // The build tree sits inside the source tree, so a program finds the file wherever it was built.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
      if (fs::is_regular_file(p / "assets" / "ads.cfg", ec)) return (p / "assets" / "ads.cfg").string();
      // The root is its own parent, so the path never becomes empty and the climb has to stop
      // here.
      if (p == p.parent_path()) break;
    }
  return "assets/ads.cfg";
}

AdsConfig loadAdsConfig(eng::Log& log) {
  AdsConfig c;
  std::string text;
  const std::string path = adsConfigPath();
  if (readFile(path, text)) c.read(text, path);
  else log.line("ads: cannot read " + path + "; no ad unit ids are set, so no ad will load");
  if (const char* extra = std::getenv("TAMBLOR_ADS_CONFIG"); extra && *extra) {
    if (readFile(extra, text)) c.read(text, extra);
    else log.line(std::string("ads: cannot read TAMBLOR_ADS_CONFIG=") + extra + "; the defaults stand");
  }
  c.read(overrideLines(), "override");
  // Done after every source is read, since any of them may change these ids.
  for (const std::string* id : {&c.testPrimaryBannerID1, &c.testPrimaryBannerID2, &c.testPrimaryIntersID,
                                &c.testPrimaryRewardedID})
    if (!id->empty()) c.primaryNetwork.sampleUnits.insert(*id);
  for (const std::string& p : c.problems) log.line("ads: " + p);
  return c;
}

AdsConfigOverride::AdsConfigOverride(std::string lines) : previous_(overrideLines()) {
  // The newline keeps joined overrides on separate lines. It also counts as one: a bad first line
  // is reported as override:2.
  overrideLines() = previous_ + "\n" + lines;
}

// Restores the text saved at construction, so nested overrides must end in reverse order.
AdsConfigOverride::~AdsConfigOverride() { overrideLines() = previous_; }

}  // namespace game
