// Every input the fuzzers keep (their seed corpora and each fault they found, under
// fuzz/corpus/<fuzzer>/) replays clean through its fuzz target in the ordinary sanitizer build
// too, so a fault found once stays fixed in the builds everyone runs, clang or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "fuzz/targets/CommandLineArgs.h"
#include "fuzz/targets/SavedDate.h"
#include "fuzz/targets/SceneInput.h"
#include "fuzz/targets/ScriptReader.h"
#include "fuzz/targets/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpora = fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus";

struct Target {
  const char* name;
  std::function<int(const uint8_t*, size_t)> run;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzCorpus : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryKeptInputReplaysClean) {
  const fs::path dir = kCorpora / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "an empty corpus in " << dir;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::ifstream in(input, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, FuzzCorpus,
                         testing::Values(Target{"script_reader", fuzz::scriptReader},
                                         Target{"command_line", fuzz::commandLine},
                                         Target{"settings_file", fuzz::settingsFileLoad},
                                         Target{"saved_date", fuzz::savedDateText},
                                         Target{"scene_input", fuzz::sceneInput}),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
