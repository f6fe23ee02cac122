// Faults the settings-store fuzzer found (fuzz/targets/SettingsFile.h), each as the case it was
// and as the fuzzer's own input, which fuzz/corpus/settings_file/ keeps too.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/settings/SettingsStore.h"
#include "engine/settings/StoreFiles.h"
#include "fuzz/targets/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

// A float row a hair past the float range used to pass the range test as a double and then round
// to infinity: the store handed the game an infinite value. It reads as absent, as any row that
// does not hold what its kind promises; values that round to FLT_MAX still read as FLT_MAX.
TEST(SettingsFuzzFindings, AFloatPastTheRangeReadsAsAbsentNeverAsInfinity) {
  struct Row {
    const char* name;
    double stored;
    bool readable;
  };
  const double max = double(FLT_MAX);
  const Row rows[] = {
      {"FLT_MAX itself", max, true},
      {"its shortest decimal, just above it", 3.4028235e38, true},
      {"past the point where it rounds up to infinity", max * (1 + 5e-8), false},
      {"negative, past it", -max * (1 + 9e-8), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path dir = fs::path(testing::TempDir()) / "store-float-edge";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      test::RawDb db(dir / "settings.db");
      db.exec(test::kPrefsDdl);
      char sql[128];
      std::snprintf(sql, sizeof sql, "INSERT INTO prefs VALUES ('speed', 'float', %.17g)", row.stored);
      db.exec(sql);
    }
    eng::SettingsStore store;
    store.open(dir, [](const std::string&) {});
    EXPECT_EQ(store.hasKey("speed"), row.readable);
    EXPECT_TRUE(std::isfinite(store.getFloat("speed", 1.f)));
    if (row.readable)
      EXPECT_EQ(std::fabs(store.getFloat("speed")), FLT_MAX);
    else
      EXPECT_EQ(store.getFloat("speed", 1.f), 1.f);
  }
}

TEST(SettingsFuzzFindings, TheFuzzersInputReplaysClean) {
  const fs::path input = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "fuzz" /
                         "corpus" / "settings_file" / "finding_float_past_range";
  const std::string bytes = test::readBytes(input);
  ASSERT_FALSE(bytes.empty()) << input;
  EXPECT_EQ(fuzz::settingsFileLoad(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

}  // namespace
