// The store's fault model, one row for each way a save can fail at start-up: what becomes of the
// files on disk (left exactly as they were, or the damaged file replaced by a fresh one holding
// whatever could still be read, and moved aside) and what the player is told.
//
// Faults are made for real where this machine allows it (file modes, a lock held by another
// process, garbage and damaged pages) and through a VFS shim where it does not (a full disk, a
// failing disk). The store runs in a child process as an ordinary user (uid 65534) when the test
// runs as root, since root ignores file modes.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "FaultyVfs.h"
#include "StoreFiles.h"
#include "engine/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Cause = eng::SaveProblem::Cause;
using test::plus;
using test::RawDb;
using test::readBytes;
using test::writeBytes;

constexpr uid_t kPlayer = 65534;
constexpr int kBigStoreKeys = 400;

const char* nameOf(Cause c) {
  switch (c) {
    case Cause::Repaired:
      return "repaired";
    case Cause::NoPermission:
      return "no permission";
    case Cause::ReadOnly:
      return "read-only";
    case Cause::Locked:
      return "locked";
    case Cause::DiskFull:
      return "disk full";
    case Cause::DiskError:
      return "disk error";
    case Cause::NoFolder:
      return "no folder";
  }
  return "?";
}

// Gives a file to the player, or takes it away from them.
void ownedByPlayer(const fs::path& p) {
  if (geteuid() == 0 && lchown(p.c_str(), kPlayer, kPlayer) != 0) ADD_FAILURE() << "chown " << p;
}
// The data folder as the player's own, with everything in it.
void givenToPlayer(const fs::path& dataDir) {
  ownedByPlayer(dataDir);
  if (fs::is_directory(dataDir))
    for (const auto& e : fs::directory_iterator(dataDir)) ownedByPlayer(e.path());
}
void ownedByAnotherUser(const fs::path& p, mode_t mode) {
  if (geteuid() == 0) {
    if (lchown(p.c_str(), 0, 0) != 0) ADD_FAILURE() << "chown " << p;
    fs::permissions(p, fs::perms(mode));
  } else {
    fs::permissions(p, fs::perms::none);  // not root: our own file, but one we may not touch
  }
}

// What is in the data folder: each file's bytes, mode and owner.
struct FileState {
  std::string bytes;
  mode_t mode;
  uid_t owner;
  bool operator==(const FileState&) const = default;
};
using Snapshot = std::map<std::string, FileState>;
Snapshot snapshot(const fs::path& dataDir) {
  Snapshot out;
  auto add = [&](const fs::path& p, const std::string& name) {
    struct stat st {};
    lstat(p.c_str(), &st);
    out[name] = {S_ISDIR(st.st_mode) ? std::string() : readBytes(p), st.st_mode, st.st_uid};
  };
  add(dataDir, ".");
  if (fs::is_directory(dataDir))
    for (const auto& e : fs::directory_iterator(dataDir)) add(e.path(), e.path().filename().string());
  return out;
}

// What the store said, as the player's process saw it.
struct Outcome {
  bool opened = false;
  bool savedAfterAWrite = false;
  std::vector<Cause> told;
  std::vector<std::string> sentences, details, log;
  std::optional<int> coins;
};

// Opens the store in the data folder as the player would, plays one write and closes it, in a
// child process: it may drop to the player's uid, and the shim's faults stay inside it.
Outcome playOnce(const fs::path& dataDir, const std::vector<test::Fault>& faults) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kPlayer, kPlayer, kPlayer) != 0 ||
                           setresuid(kPlayer, kPlayer, kPlayer) != 0))
      _exit(2);
    std::optional<test::FaultyVfs> vfs;
    if (!faults.empty()) {
      vfs.emplace();
      for (const test::Fault& f : faults) vfs->fail(f);
    }
    std::ostringstream out;
    {
      eng::SettingsStore s;
      s.onProblem([&](const eng::SaveProblem& p) {
        out << "told " << int(p.cause) << '\n'
            << "sentence " << eng::printableLine(p.sentence) << '\n'
            << "detail " << eng::printableLine(p.detail) << '\n';
      });
      const bool opened =
          s.open(dataDir, [&](const std::string& line) { out << "log " << eng::printableLine(line) << '\n'; });
      out << "opened " << opened << '\n';
      if (s.hasKey("coins")) out << "coins " << s.getInt("coins") << '\n';
      s.addIntSaturating("coins", 1);
      s.flush();
      out << "saved " << s.saved() << '\n';
    }
    const std::string text = out.str();
    if (write(fds[1], text.data(), text.size()) != ssize_t(text.size())) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the player's process failed: " << status;

  Outcome o;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    const std::string what = line.substr(0, space), rest = line.substr(space + 1);
    if (what == "told") o.told.push_back(Cause(std::stoi(rest)));
    if (what == "sentence") o.sentences.push_back(rest);
    if (what == "detail") o.details.push_back(rest);
    if (what == "log") o.log.push_back(rest);
    if (what == "opened") o.opened = rest == "1";
    if (what == "coins") o.coins = std::stoi(rest);
    if (what == "saved") o.savedAfterAWrite = rest == "1";
  }
  return o;
}

// Holds the store's file locked from another process, as a second copy of the game or a sqlite3
// shell in the middle of a long transaction would.
class LockHolder {
public:
  explicit LockHolder(const fs::path& file) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      const int rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
      const char ok = rc == SQLITE_OK ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      char c;
      while (read(release_[0], &c, 1) > 0) {
      }
      _exit(0);  // the lock dies with the process, as with a killed game
    }
    close(ready[1]);
    close(release_[0]);
    char ok = 'n';
    if (read(ready[0], &ok, 1) != 1 || ok != 'y') ADD_FAILURE() << "the lock could not be taken";
    close(ready[0]);
  }
  ~LockHolder() {
    close(release_[1]);
    waitpid(pid_, nullptr, 0);
  }

private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

class SaveFaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "save-faults-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::permissions(root_, fs::perms(0755));  // the player must reach the data folder
    dataDir_ = root_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path db() const { return dataDir_ / "settings.db"; }

  // The record of a player who has played a while.
  void playersStore() {
    {
      eng::SettingsStore s;
      ASSERT_TRUE(s.open(dataDir_, nullptr));
      s.setInt("coins", 283);
      s.setInt("Level", 7);
      s.setString("name", "Ada");
    }
    ownedByPlayer(dataDir_);
    ownedByPlayer(db());
  }

  // A store big enough to span many pages, so that damage to one page leaves others readable.
  void bigStore() {
    {
      eng::SettingsStore s;
      ASSERT_TRUE(s.open(dataDir_, nullptr));
      s.setInt("coins", 283);
      for (int i = 0; i < kBigStoreKeys; ++i) s.setString("key" + std::to_string(i), bigValue(i));
    }
    ownedByPlayer(dataDir_);
    ownedByPlayer(db());
  }
  static std::string bigValue(int i) { return std::string(200, char('a' + i % 26)); }

  // A session that died with its last frames still in the -wal, beside its -shm.
  void storeWithWalFrames() {
    playersStore();
    const pid_t pid = fork();
    if (pid == 0) {
      sqlite3* raw = nullptr;
      sqlite3_open(db().c_str(), &raw);
      sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 284 WHERE key = 'coins'", nullptr,
                   nullptr, nullptr);
      _exit(0);  // no close: no checkpoint
    }
    waitpid(pid, nullptr, 0);
    ASSERT_GT(fs::file_size(plus(db(), "-wal")), 0u);
  }

  // Pages count from 1.
  void damagePage(size_t page) {
    std::string bytes = readBytes(db());
    ASSERT_GE(bytes.size(), page * 4096);
    bytes.replace((page - 1) * 4096, 4096, garbage(4096));
    writeBytes(db(), bytes);
  }

  std::string garbage(size_t n) const {
    std::string bytes(n, '\0');
    std::mt19937 rng(7);
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
  }

  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dataDir_))
      if (e.path().filename().string().starts_with("settings.db.corrupt-")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root_, dataDir_;
};

TEST_F(SaveFaultsTest, OnlyDamageMovesASaveAsideAndThePlayerIsToldEachCause) {
  enum Disk { Untouched, Replaced };
  enum Progress { Lost, Kept, Either };  // Either: it depends on which page the damage hit
  struct Row {
    const char* name;
    std::function<std::shared_ptr<void>()> make;  // returns what must stay alive while the store opens
    std::vector<test::Fault> faults;
    Disk disk;
    Cause told;
    Progress progress;   // the player's 283 coins are there to play with
    int carriedAtLeast;  // Replaced: rows of the damaged file found in the fresh one
    int carriedBelow;    // ... and fewer than this (a damaged page costs its rows)
  };
  const auto none = std::shared_ptr<void>();
  const std::vector<Row> rows = {
      {"corrupt: one bad index page",
       [&] {
         bigStore();
         // The primary key's index is the second tree made, so its root is page 3.
         damagePage(3);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Kept,
       kBigStoreKeys + 1,
       kBigStoreKeys + 2},
      {"corrupt: one bad page of rows",
       [&] {
         bigStore();
         // A row is stored as its record: header, then key, kind and value back to back.
         const size_t at = readBytes(db()).find("key200text" + bigValue(200).substr(0, 8));
         EXPECT_NE(at, std::string::npos);
         damagePage(at / 4096 + 1);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Either,
       1,
       kBigStoreKeys},
      {"corrupt: a truncated tail",
       [&] {
         bigStore();
         fs::resize_file(db(), fs::file_size(db()) / 2);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Either,
       1,
       kBigStoreKeys},
      {"not a database",
       [&] {
         fs::create_directories(dataDir_);
         writeBytes(db(), garbage(8192));
         givenToPlayer(dataDir_);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Lost,
       0,
       1},
      {"not a database, beside a -wal and -shm of another store",
       [&] {
         fs::create_directories(dataDir_);
         RawDb other(root_ / "other.db");
         other.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
         other.exec(test::kPrefsDdl);
         other.exec("INSERT INTO prefs VALUES ('stale', 'int', 1)");
         writeBytes(db(), garbage(8192));
         writeBytes(plus(db(), "-wal"), readBytes(root_ / "other.db-wal"));
         writeBytes(plus(db(), "-shm"), readBytes(root_ / "other.db-shm"));
         givenToPlayer(dataDir_);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Lost,
       0,
       1},
      {"a -wal and -shm left without their file",
       [&] {
         storeWithWalFrames();
         fs::remove(db());
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Lost,
       0,
       1},
      {"wrong schema: prefs with a column of its own",
       [&] {
         fs::create_directories(dataDir_);
         RawDb raw(db());
         raw.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL, note)");
         raw.exec("INSERT INTO prefs VALUES ('coins', 'int', 283, 'x'), ('name', 'text', 'Ada', NULL)");
         givenToPlayer(dataDir_);
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Kept,
       2,
       3},
      {"failed integrity verdict: a row breaking the table's own check",
       [&] {
         playersStore();
         RawDb(db()).exec("PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES ('x', 'bogus', 1)");
         return none;
       },
       {},
       Replaced,
       Cause::Repaired,
       Kept,
       3,
       4},
      {"I/O error on every read",
       [&] {
         playersStore();
         return none;
       },
       {{test::Fault::Call::Read, "", SQLITE_IOERR_READ, EIO}},
       Untouched,
       Cause::DiskError,
       Lost,
       0,
       0},
      {"full disk: the -shm cannot grow and nothing can be written",
       [&] {
         playersStore();
         return none;
       },
       {{test::Fault::Call::ShmMap, "-shm", SQLITE_IOERR_SHMSIZE, ENOSPC},
        {test::Fault::Call::Write, "", SQLITE_FULL, ENOSPC},
        {test::Fault::Call::Write, "-wal", SQLITE_FULL, ENOSPC}},
       Untouched,
       Cause::DiskFull,
       Kept,
       0,
       0},
      {"permission denied on the file: it belongs to another user",
       [&] {
         playersStore();
         ownedByAnotherUser(db(), 0600);
         return none;
       },
       {},
       Untouched,
       Cause::NoPermission,
       Lost,
       0,
       0},
      {"permission denied on its -wal and -shm",
       [&] {
         storeWithWalFrames();
         ownedByAnotherUser(plus(db(), "-wal"), 0600);
         ownedByAnotherUser(plus(db(), "-shm"), 0600);
         return none;
       },
       {},
       Untouched,
       Cause::NoPermission,
       Lost,
       0,
       0},
      {"read-only file",
       [&] {
         playersStore();
         fs::permissions(db(), fs::perms(0444));
         return none;
       },
       {},
       Untouched,
       Cause::ReadOnly,
       Kept,
       0,
       0},
      {"read-only folder",
       [&] {
         playersStore();
         fs::permissions(dataDir_, fs::perms(0555));
         return none;
       },
       {},
       Untouched,
       Cause::ReadOnly,
       Kept,
       0,
       0},
      {"the data folder is a file",
       [&] {
         writeBytes(dataDir_, "not a folder");
         ownedByPlayer(dataDir_);
         return none;
       },
       {},
       Untouched,
       Cause::NoFolder,
       Lost,
       0,
       0},
      {"locked by another program",
       [&] {
         playersStore();
         return std::shared_ptr<void>(std::make_shared<LockHolder>(db()));
       },
       {},
       Untouched,
       Cause::Locked,
       Lost,
       0,
       0},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::error_code ec;
    if (fs::is_directory(dataDir_)) fs::permissions(dataDir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dataDir_, ec);
    const std::shared_ptr<void> keep = row.make();
    const Snapshot before = snapshot(dataDir_);

    const Outcome o = playOnce(dataDir_, row.faults);

    // Told: once, with the cause, in a sentence a player can read, and in a line that names the file.
    ASSERT_EQ(o.told.size(), 1u) << "log: " << ::testing::PrintToString(o.log);
    EXPECT_EQ(nameOf(o.told[0]), std::string(nameOf(row.told))) << o.details[0];
    EXPECT_FALSE(o.sentences[0].empty());
    EXPECT_EQ(o.sentences[0].find('/'), std::string::npos) << "no paths for the player: " << o.sentences[0];
    EXPECT_NE(o.details[0].find(row.told == Cause::NoFolder ? dataDir_.string() : db().string()), std::string::npos)
        << o.details[0];
    EXPECT_EQ(o.log.size(), 1u) << ::testing::PrintToString(o.log);
    if (row.progress != Either) {
      EXPECT_EQ(o.coins.has_value(), row.progress == Kept) << o.details[0];
    }
    if (o.coins) {
      EXPECT_EQ(*o.coins, 283);
    }

    if (row.disk == Untouched) {
      EXPECT_FALSE(o.opened);
      EXPECT_FALSE(o.savedAfterAWrite) << "progress kept in memory only is not saved";
      const Snapshot after = snapshot(dataDir_);
      for (const auto& [name, state] : before) EXPECT_TRUE(after.count(name) && after.at(name) == state) << name;
      for (const auto& [name, state] : after) EXPECT_TRUE(before.count(name)) << name << " was made";
      continue;
    }

    EXPECT_TRUE(o.opened);
    EXPECT_TRUE(o.savedAfterAWrite) << "a replaced save saves again";
    // Every file that was there is now under one .corrupt- name, byte for byte.
    const auto aside = movedAside();
    ASSERT_FALSE(aside.empty());
    const std::string base =
        aside.front().string().substr(0, (dataDir_ / "settings.db.corrupt-YYYYMMDD-HHMMSS").string().size());
    EXPECT_NE(o.details[0].find(base), std::string::npos) << o.details[0];
    size_t movedFiles = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::string name = std::string("settings.db") + suffix;
      if (!before.count(name)) continue;
      ++movedFiles;
      SCOPED_TRACE(name);
      EXPECT_TRUE(readBytes(base + suffix) == before.at(name).bytes) << "not moved as it was found";
    }
    EXPECT_EQ(aside.size(), movedFiles) << "nothing but the damaged files was moved";
    EXPECT_FALSE(fs::exists(plus(db(), ".new"))) << "the fresh store was built beside and renamed into place";

    // The fresh store holds the rows that could be read, each as it was written, and the write.
    RawDb fresh(db());
    EXPECT_EQ(fresh.text("PRAGMA quick_check"), "ok");
    const int64_t carried = fresh.integer("SELECT count(*) FROM prefs WHERE key != 'coins'") + (o.coins ? 1 : 0);
    EXPECT_GE(carried, row.carriedAtLeast);
    EXPECT_LT(carried, row.carriedBelow);
    sqlite3_stmt* rowsOfBigStore = nullptr;
    sqlite3_prepare_v2(fresh.handle(), "SELECT key, value FROM prefs WHERE key LIKE 'key%'", -1, &rowsOfBigStore,
                       nullptr);
    while (sqlite3_step(rowsOfBigStore) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rowsOfBigStore, 0));
      EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(rowsOfBigStore, 1)),
                bigValue(std::stoi(key.substr(3))))
          << key << ": a carried row holds what was written, not what a damaged page made of it";
    }
    sqlite3_finalize(rowsOfBigStore);
    EXPECT_EQ(fresh.integer("SELECT value FROM prefs WHERE key = 'coins'"), o.coins.value_or(0) + 1);
    if (row.carriedAtLeast > 0) {
      EXPECT_NE(o.details[0].find("carried"), std::string::npos) << o.details[0];
    }
  }
}

// The ways a save stops working during play: the store keeps every change, retries, and tells
// the player once per cause; a disk that has room again saves everything.
TEST_F(SaveFaultsTest, ADiskThatFailsDuringPlayIsToldOnceAndSavesWhenItRecovers) {
  struct Row {
    const char* name;
    test::Fault fault;
    Cause told;
  };
  const Row rows[] = {
      {"the disk fills", {test::Fault::Call::Write, "-wal", SQLITE_FULL, ENOSPC}, Cause::DiskFull},
      {"the disk fails", {test::Fault::Call::Write, "-wal", SQLITE_IOERR_WRITE, EIO}, Cause::DiskError},
      {"the file system turns read-only",
       {test::Fault::Call::Write, "-wal", SQLITE_IOERR_WRITE, EROFS},
       Cause::ReadOnly},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    test::FaultyVfs vfs;
    std::vector<std::string> log;
    std::vector<Cause> told;
    eng::SettingsStore s;
    s.onProblem([&](const eng::SaveProblem& p) { told.push_back(p.cause); });
    ASSERT_TRUE(s.open(dataDir_, [&](const std::string& line) { log.push_back(line); }));
    s.setInt("coins", 1);
    s.commitFrame();
    EXPECT_TRUE(s.saved());

    vfs.fail(row.fault);
    for (int frame = 2; frame < 10; ++frame) {
      s.setInt("coins", frame);
      s.commitFrame();
    }
    EXPECT_GT(vfs.failures(), 0);
    EXPECT_FALSE(s.saved());
    ASSERT_EQ(told.size(), 1u) << "once per cause, not once per frame";
    EXPECT_STREQ(nameOf(told[0]), nameOf(row.told));
    EXPECT_EQ(s.getInt("coins"), 9);

    vfs.heal();
    s.commitFrame();
    EXPECT_TRUE(s.saved());
    s.close();
    EXPECT_EQ(RawDb(db()).integer("SELECT value FROM prefs WHERE key = 'coins'"), 9);
    EXPECT_EQ(log.size(), 2u) << "a line when saving stops and one when it works again";
  }
}

TEST_F(SaveFaultsTest, OpeningANewOrHealthyStoreWaitsForNoDiskSync) {
  // Every sync fails while the store opens: an open that waited for the disk would meet it.
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "a healthy store from an earlier run" : "no store yet");
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    if (existing) {
      eng::SettingsStore earlier;
      ASSERT_TRUE(earlier.open(dataDir_, [](const std::string&) {}));
      earlier.setInt("coins", 5);
      earlier.close();
    }
    test::FaultyVfs vfs;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      vfs.fail({test::Fault::Call::Sync, suffix, SQLITE_IOERR_FSYNC, EIO});
    std::vector<eng::SaveProblem> told;
    eng::SettingsStore s;
    s.onProblem([&](const eng::SaveProblem& p) { told.push_back(p); });
    ASSERT_TRUE(s.open(dataDir_, [](const std::string&) {}));
    EXPECT_EQ(vfs.failures(), 0) << "the open waited for the disk";
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(s.getInt("coins"), existing ? 5 : 0);
    vfs.heal();
    s.setInt("coins", 7);
    s.commitFrame();
    EXPECT_TRUE(s.saved());
    s.close();
    EXPECT_EQ(RawDb(db()).integer("SELECT value FROM prefs WHERE key = 'coins'"), 7);
  }
}

}  // namespace
