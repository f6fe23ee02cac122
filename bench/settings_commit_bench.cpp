// Cost of one frame's commit of 10 changed keys on a real file: the frame
// budget allows a median under 200 us and a 99th percentile under 1 ms.
// Plain main (no benchmark framework loop): tail latency is the point here.
// Exits 1 when a budget is missed.

#include "engine/settings/SettingsStore.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main() {
  constexpr int kWarmup = 200;
  constexpr int kCommits = 5000;
  constexpr double kMedianBudgetUs = 200, kP99BudgetUs = 1000;

  std::string tmpl = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  const fs::path dir = tmpl;

  std::vector<double> us;
  {
    eng::SettingsStore store;
    if (!store.open(dir, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); })) return 2;
    // A lived-in store: a few hundred keys spread over several pages.
    for (int k = 0; k < 300; ++k) store.setString("stat." + std::to_string(k), "some recorded value");
    store.commitFrame();

    std::vector<std::string> ints, floats, texts;
    for (int k = 0; k < 6; ++k) ints.push_back("stat." + std::to_string(k * 47));
    for (int k = 0; k < 2; ++k) floats.push_back("option." + std::to_string(k));
    for (int k = 0; k < 2; ++k) texts.push_back("binding." + std::to_string(k));

    us.reserve(kCommits);
    for (int i = 0; i < kWarmup + kCommits; ++i) {
      for (const auto& k : ints) store.addIntSaturating(k, 1);
      for (const auto& k : floats) store.setFloat(k, static_cast<float>(i) * 0.25f);
      for (const auto& k : texts) store.setString(k, "key " + std::to_string(i));
      const auto t0 = std::chrono::steady_clock::now();
      store.commitFrame();
      const auto t1 = std::chrono::steady_clock::now();
      if (i >= kWarmup) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const auto t0 = std::chrono::steady_clock::now();
    store.flush();
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("flush after the run (WAL folded back): %.0f us\n",
                std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  fs::remove_all(dir);

  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[static_cast<size_t>(q * static_cast<double>(us.size() - 1))]; };
  const double median = at(0.5), p99 = at(0.99);
  std::printf("commit of 10 changed keys, %d commits: median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
              kCommits, median, at(0.9), p99, us.back());
  const bool ok = median < kMedianBudgetUs && p99 < kP99BudgetUs;
  std::printf("budget (median < %.0f us, p99 < %.0f us): %s\n", kMedianBudgetUs, kP99BudgetUs, ok ? "met" : "MISSED");
  return ok ? 0 : 1;
}
