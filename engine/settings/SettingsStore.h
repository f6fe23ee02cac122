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

// Why the player's progress is not safe on disk, or was not: the store names each cause once per
// session, as it first arises (at open, or at a commit during play), so the game can say so.
struct SaveProblem {
  enum class Cause {
    Repaired,      // the file was damaged: what could be read went into a fresh file, which saves
    NoPermission,  // the file or its -wal/-shm belongs to someone else or may not be read
    ReadOnly,      // the file, its folder or its file system may not be written
    Locked,        // another program holds the file
    DiskFull,
    DiskError,  // any other failure of the disk or the system
    NoFolder,   // the data folder cannot be made, or is a file
  };
  Cause cause;
  // False while progress stays in memory only: until exit, or until a full disk has room again.
  bool saving = false;
  std::string sentence;  // for the player: short, no paths, no jargon
  std::string detail;    // for standard error: one line naming the file and what failed
  bool told = false;     // the game has shown it to the player (markTold)
};

// Player settings and progress (volume, key bindings, currency...), kept in
// DATA_DIR/settings.db. Reads are served from memory; writes are batched and
// reach the disk in one transaction per frame via commitFrame().
//
// Not thread-safe: call it from the game thread only.
class SettingsStore {
public:
  using LogSink = std::function<void(const std::string&)>;
  using ProblemSink = std::function<void(const SaveProblem&)>;
  using Value = std::variant<int32_t, float, std::string>;

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating) DATA_DIR/settings.db. A file that SQLite finds damaged is
  // replaced by a fresh store holding every row that could still be read, and
  // moved aside. Anything else that goes wrong (permissions, a read-only or
  // full disk, a lock) leaves the file exactly as it is: the store then reads
  // what it safely can and keeps settings in memory for this session, and
  // open() returns false. `log` gets one line per notable event and must stay
  // callable until close().
  bool open(const std::filesystem::path& dataDir, LogSink log);
  // No file at all: for tests of game code.
  void openInMemory();
  // Commits, checkpoints and closes. Also done by the destructor.
  void close();

  // Called once per cause, when it first arises; set it before open().
  void onProblem(ProblemSink sink);
  // The causes of this session so far, in the order they arose, each once.
  const std::vector<SaveProblem>& problems() const;
  // Remembers for the rest of the session that the player has seen this cause, so a notice that
  // is rebuilt with its scene does not show it again.
  void markTold(SaveProblem::Cause cause);
  // True when every write so far is in the file: a store on disk with nothing pending.
  bool saved() const;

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

// Text from outside (a path, SQLite's verdict) made fit for a one-line message: control bytes
// become escapes (\n, \t, \x00), everything else stays as it is.
std::string printableLine(std::string_view text);

}  // namespace eng
