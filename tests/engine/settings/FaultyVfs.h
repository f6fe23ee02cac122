#pragma once
// A SQLite VFS over the system's own that fails chosen calls the way a full disk, a failing disk
// or a -shm that cannot grow does, so the store's answer to each can be tested on any machine,
// without root and without filling a real disk. While one is alive it is SQLite's default VFS,
// which is the one the store opens its files with.
#include <sqlite3.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct Fault {
  enum class Call { Read, Write, Truncate, Sync, ShmMap };
  Call call;
  std::string fileSuffix;  // "" for the database itself, else "-wal" or "-shm"
  int rc;                  // what SQLite is told, e.g. SQLITE_FULL
  int sysErrno;            // what sqlite3_system_errno() then reports, e.g. ENOSPC
};

class FaultyVfs {
public:
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // The store's checkpoint thread calls through the shim too, so the faults are behind a lock.
  void fail(Fault f) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(f));
  }
  void heal() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }
  // How many calls were failed so far: a test whose fault never fired shows nothing.
  int failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
  }

  // For the file shim: the fault that a call on one of the store's files meets, or nothing.
  std::optional<Fault> faultFor(Fault::Call call, const std::string& suffix);
  sqlite3_vfs* real() const { return real_; }
  int lastErrno() const {
    std::lock_guard lock(mutex_);
    return lastErrno_;
  }

private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  int failures_ = 0;
  int lastErrno_ = 0;
};

}  // namespace test
