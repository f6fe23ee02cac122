#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// Player settings and progress (volume, key bindings, currency...), kept in
// DATA_DIR/settings.db. Reads are served from memory; writes are batched and
// reach the disk in one transaction per frame via commitFrame().
//
// Not thread-safe: call it from the game thread only.
class SettingsStore {
public:
  using LogSink = std::function<void(const std::string&)>;
  using Value = std::variant<int32_t, float, std::string>;

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating) DATA_DIR/settings.db. A broken file is moved aside and
  // replaced by a fresh store. Returns false only if no store could be created
  // at all; the store then keeps settings in memory for this session.
  // `log` gets one line per notable event and must stay callable until close().
  bool open(const std::filesystem::path& dataDir, LogSink log);
  // No file at all: for tests of game code.
  void openInMemory();
  // Commits, checkpoints and closes. Also done by the destructor.
  void close();

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  void setInt(std::string_view key, int32_t v);
  float getFloat(std::string_view key, float def = 0.f) const;
  // Non-finite values are refused (logged, the key keeps its old value).
  void setFloat(std::string_view key, float v);
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  void setString(std::string_view key, std::string_view v);
  bool hasKey(std::string_view key) const;
  void deleteAll();
  // Adds to an int key, clamping at the 32-bit limits instead of wrapping.
  // A key that holds no int counts as 0.
  void addIntSaturating(std::string_view key, int64_t delta);

  // End of every frame: one transaction if anything was written, nothing otherwise.
  void commitFrame();
  // Pause, backgrounding, exit: commit, then fold the WAL back into the file.
  void flush();
  // Every key with its value, sorted by key (for the state dump).
  std::vector<std::pair<std::string, Value>> entries() const;
  // True while some write has not reached the disk yet.
  bool dirty() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
