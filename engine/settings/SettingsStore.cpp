// Settings store: what it must guarantee, and why it is built this way.
//
// * A frame never waits on the disk for long. All reads come from an in-memory
//   map loaded at open; writes only mark keys pending, and commitFrame() turns a
//   frame's writes into ONE transaction on a WAL database with
//   synchronous=NORMAL, so a commit is a few appended pages and no fsync.
// * SQLite's automatic checkpoint is off: it runs inside whichever commit
//   crosses the threshold and stalls that frame by 10-15 ms. The WAL is folded
//   back by flush()/close() (TRUNCATE), and during long sessions by a
//   background thread on its own connection that runs PASSIVE checkpoints once
//   the WAL passes kBackgroundCheckpointPages. PASSIVE never takes the writer
//   lock, so the frame's commit never waits for it; once it has caught up, the
//   next commit rewinds the WAL, which keeps its size bounded.
// * A killed process loses at most the frame it was in: a frame's commit is
//   all or nothing in the WAL, and a checkpoint only copies committed pages
//   and keeps the WAL until the copy is complete.
// * A disk error at commit time keeps every value in memory and pending; the
//   next frame retries. One log line per run of failures, not one per frame.
// * A file that can't be opened, fails `PRAGMA quick_check`, is not a
//   database, or has a prefs table of another shape is moved aside as
//   settings.db.corrupt-<stamp>, together with its -wal and -shm: SQLite would
//   replay a stale WAL into the fresh file and corrupt it. The player keeps
//   playing on a fresh store, and the old file stays around for a bug report.
// * Nothing read from the file is trusted: a row whose value does not have its
//   kind's type (or an int beyond 32 bits, a float beyond float range) reads
//   as absent. Each key has one kind, so reading it as another kind is absent too.

#include <charconv>
#include "SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace eng {


namespace {
// A float is stored as the double its shortest decimal form names (1.2f as 1.2, not
// 1.2000000476837158), so the file reads as the game wrote it and reads back to the same float.
double asStoredDouble(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return double(f);
  double d = double(f);
  std::from_chars(buf, end, d);
  return d;
}
}  // namespace
namespace fs = std::filesystem;

namespace {

// ~1 MiB of WAL at 4 KiB pages. Background checkpoints are cheap, so this can
// stay small; it mostly bounds how much disk the WAL holds between pauses.
constexpr int kBackgroundCheckpointPages = 256;
// flush() and close() happen at pause/exit, where waiting briefly for a reader
// (say, a sqlite3 shell someone left open on the file) is fine.
constexpr int kFlushBusyTimeoutMs = 250;

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

using Value = SettingsStore::Value;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

std::string utf8(const fs::path& p) {
  const auto s = p.u8string();
  return std::string(s.begin(), s.end());
}

fs::path withSuffix(fs::path p, std::string_view suffix) {
  p += std::string(suffix);
  return p;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that writing -0.f over 0.f still counts as a change.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

const char* kindOf(const Value& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "text";
  }
}

std::string_view columnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string_view();
}

// Decodes (kind, value) at columns 1 and 2 of a prefs row, or nothing if the
// row does not hold what its kind promises.
std::optional<Value> decodeRow(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 1) != SQLITE_TEXT) return std::nullopt;
  const std::string_view kind = columnText(row, 1);
  const int type = sqlite3_column_type(row, 2);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return Value(static_cast<int32_t>(v));
  }
  if (kind == "float" && type == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(row, 2);
    // Floats are stored in their shortest decimal form, which may lie a hair past FLT_MAX; what
    // counts is whether it rounds to a finite float.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX) * (1 + 1e-7)) return std::nullopt;
    return Value(static_cast<float>(v));
  }
  if (kind == "text" && type == SQLITE_TEXT) return Value(std::string(columnText(row, 2)));
  return std::nullopt;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Steps a statement that returns no rows we care about, leaving it ready for reuse.
int run(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return (rc == SQLITE_DONE || rc == SQLITE_ROW) ? SQLITE_OK : rc;
}

struct Attempt {
  enum Status { Ok, Broken, Failed } status = Ok;
  std::string why;
};

// Errors that say nothing about the file itself: moving it aside would throw
// away a good store (e.g. when a second copy of the game holds a lock).
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT: return true;
    default: return false;
  }
}

}  // namespace

struct SettingsStore::Impl {
  LogSink log;
  ValueMap values;
  KeySet pendingKeys;
  bool pendingWipe = false;
  int failedCommits = 0;
  bool warnedNonFinite = false;

  fs::path dbPath;
  sqlite3* db = nullptr;
  Stmt beginStmt, commitStmt, rollbackStmt, upsertStmt, wipeStmt;

  // Background checkpointer. ckptMutex keeps its checkpoints and flush()'s
  // from running at once; wakeMutex only guards the two flags.
  sqlite3* bgDb = nullptr;
  std::thread bgThread;
  std::mutex ckptMutex;
  std::mutex wakeMutex;
  std::condition_variable wake;
  bool checkpointWanted = false;
  bool stopping = false;

  ~Impl() { shutdown(); }

  void say(const std::string& line) const {
    if (log) log(line);
  }

  Attempt fail(int rc, std::string_view what) const {
    Attempt a;
    a.status = isTransient(rc) ? Attempt::Failed : Attempt::Broken;
    a.why = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return a;
  }

  Stmt prepare(const char* sql, int* rc) const {
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Stmt(s);
  }

  // Opens dbPath and loads it; on any failure the connection is left for
  // closeDb() and values may be partly filled (the caller clears them).
  Attempt tryOpen() {
    const std::string file = utf8(dbPath);
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");

    // The checks run before anything writes, so a damaged file is moved aside
    // exactly as it was found.
    {
      Stmt check = prepare("PRAGMA quick_check", &rc);
      if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return fail(rc, "integrity check could not run");
      const std::string_view verdict = columnText(check.get(), 0);
      if (verdict != "ok") return {Attempt::Broken, "integrity check failed: " + std::string(verdict)};
    }
    bool tableMissing = false;
    if (Attempt a = checkShape(&tableMissing); a.status != Attempt::Ok) return a;
    {
      Stmt mode = prepare("PRAGMA journal_mode=WAL", &rc);
      if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
      if (rc != SQLITE_ROW) return fail(rc, "cannot switch to WAL");
      if (!equalsNoCase(columnText(mode.get(), 0), "wal")) return {Attempt::Failed, "WAL journal refused"};
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot configure");
    if (tableMissing) {
      rc = sqlite3_exec(db,
                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                        "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), "
                        "value NOT NULL)",
                        nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "cannot create the prefs table");
    }

    if (Attempt a = load(); a.status != Attempt::Ok) return a;

    beginStmt = prepare("BEGIN IMMEDIATE", &rc);
    if (rc == SQLITE_OK) commitStmt = prepare("COMMIT", &rc);
    if (rc == SQLITE_OK) rollbackStmt = prepare("ROLLBACK", &rc);
    if (rc == SQLITE_OK) wipeStmt = prepare("DELETE FROM prefs", &rc);
    if (rc == SQLITE_OK)
      upsertStmt = prepare(
          "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
          &rc);
    if (rc != SQLITE_OK) return fail(rc, "cannot prepare statements");
    return {};
  }

  Attempt checkShape(bool* missing) {
    int rc;
    Stmt info = prepare("PRAGMA table_xinfo(prefs)", &rc);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    struct Column {
      std::string_view name, type;
      bool pk;
    };
    // The value column must have no type: any affinity would convert the
    // values we bind (a TEXT affinity turns every int into text).
    constexpr Column kShape[] = {{"key", "TEXT", true}, {"kind", "TEXT", false}, {"value", "", false}};
    size_t n = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (n < std::size(kShape)) {
        const Column& want = kShape[n];
        shapeOk = shapeOk && equalsNoCase(columnText(info.get(), 1), want.name) &&
                  equalsNoCase(columnText(info.get(), 2), want.type) &&
                  sqlite3_column_int(info.get(), 3) == 1 &&  // NOT NULL
                  (sqlite3_column_int(info.get(), 5) != 0) == want.pk &&
                  sqlite3_column_int(info.get(), 6) == 0;  // not hidden or generated
      }
      ++n;
    }
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the schema");
    *missing = n == 0;
    if (n != 0 && (!shapeOk || n != std::size(kShape)))
      return {Attempt::Broken, "the prefs table has an unexpected shape"};
    return {};
  }

  Attempt load() {
    int rc;
    Stmt all = prepare("SELECT key, kind, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return fail(rc, "cannot read prefs");
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(all.get(), 0) != SQLITE_TEXT) continue;
      if (auto v = decodeRow(all.get())) values.insert_or_assign(std::string(columnText(all.get(), 0)), std::move(*v));
    }
    return rc == SQLITE_DONE ? Attempt{} : fail(rc, "cannot read prefs");
  }

  void closeDb() {
    beginStmt.reset();
    commitStmt.reset();
    rollbackStmt.reset();
    upsertStmt.reset();
    wipeStmt.reset();
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Moves dbPath and its companions to settings.db.corrupt-<stamp>[-wal|-shm].
  // A companion that can't be moved is deleted: left beside the fresh file it
  // would be replayed into it. Returns the new name, or nothing (with why).
  std::optional<fs::path> moveAside(std::string* why) const {
    const std::string stamp = timestamp();
    fs::path aside = withSuffix(dbPath, ".corrupt-" + stamp);
    for (int n = 2; present(aside) || present(withSuffix(aside, "-wal")); ++n)
      aside = withSuffix(dbPath, ".corrupt-" + stamp + "-" + std::to_string(n));

    std::error_code ec;
    if (present(dbPath)) {
      fs::rename(dbPath, aside, ec);
      if (ec) {
        *why = ec.message();
        return std::nullopt;
      }
    }
    for (const char* suffix : kCompanionSuffixes) {
      const fs::path from = withSuffix(dbPath, suffix);
      if (!present(from)) continue;
      fs::rename(from, withSuffix(aside, suffix), ec);
      if (!ec) continue;
      fs::remove(from, ec);
      if (ec) {
        *why = "cannot move or delete " + utf8(from) + ": " + ec.message();
        return std::nullopt;
      }
    }
    return aside;
  }

  // What SQLite would not catch on its own. It opens a -wal beside any file,
  // even garbage, and serves pages from it: a garbage file beside a -wal from
  // some other store opens "fine" with that store's contents. A file we made
  // always starts with the header (switching to WAL writes page 1), so a -wal
  // beside a missing, empty or header-less file belongs to nothing of ours.
  Attempt preflight() const {
    const std::string companions = presentCompanions();
    std::error_code ec;
    const fs::file_status st = fs::status(dbPath, ec);
    if (st.type() == fs::file_type::not_found) {
      if (companions.empty()) return {};
      return {Attempt::Broken, "the file is missing but its " + companions + " remained"};
    }
    if (st.type() != fs::file_type::regular) return {};  // SQLite says what is wrong with it
    char header[16] = {};
    std::ifstream in(dbPath, std::ios::binary);
    in.read(header, sizeof header);
    if (in.gcount() == 0) {
      if (companions.empty()) return {};  // an empty file is a new database
      return {Attempt::Broken, "the file is empty but its " + companions + " remained"};
    }
    if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
      return {Attempt::Broken, "not a database"};
    return {};
  }

  std::string presentCompanions() const {
    std::string list;
    for (const char* suffix : kCompanionSuffixes)
      if (present(withSuffix(dbPath, suffix))) list += list.empty() ? std::string(suffix) : ", " + std::string(suffix);
    return list;
  }

  // --- writing ---

  void markPending(std::string_view key, Value v) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (sameValue(it->second, v)) return;
      it->second = std::move(v);
    } else {
      values.emplace(std::string(key), std::move(v));
    }
    if (!pendingKeys.contains(key)) pendingKeys.emplace(key);
  }

  int writePending() {
    int rc = run(beginStmt.get());
    if (rc == SQLITE_OK && pendingWipe) rc = run(wipeStmt.get());
    sqlite3_stmt* up = upsertStmt.get();
    for (auto k = pendingKeys.begin(); rc == SQLITE_OK && k != pendingKeys.end(); ++k) {
      const Value& v = values.find(*k)->second;  // pending keys are always in memory
      sqlite3_bind_text64(up, 1, k->data(), k->size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_text(up, 2, kindOf(v), -1, SQLITE_STATIC);
      if (const int32_t* i = std::get_if<int32_t>(&v)) sqlite3_bind_int(up, 3, *i);
      else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(up, 3, asStoredDouble(*f));
      else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_text64(up, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
      rc = run(up);
    }
    sqlite3_clear_bindings(up);  // drop the borrowed pointers before deleteAll() can free them
    if (rc == SQLITE_OK) rc = run(commitStmt.get());
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) run(rollbackStmt.get());
    return rc;
  }

  void commitFrame() {
    if (!pendingWipe && pendingKeys.empty()) return;
    if (db) {
      const int rc = writePending();
      if (rc != SQLITE_OK) {
        if (failedCommits++ == 0)
          say("settings: cannot save to " + utf8(dbPath) + " (" + sqlite3_errstr(rc) +
              "); keeping changes in memory and retrying every frame");
        return;
      }
      if (failedCommits > 0)
        say("settings: saving works again after " + std::to_string(failedCommits) + " failed attempts");
      failedCommits = 0;
    }
    pendingWipe = false;
    pendingKeys.clear();
  }

  void checkpointNow() {
    std::lock_guard guard(ckptMutex);
    sqlite3_busy_timeout(db, kFlushBusyTimeoutMs);
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db, 0);
    // BUSY means someone else is reading; the WAL is still safe and the next
    // flush folds it back.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      say(std::string("settings: WAL checkpoint failed (") + sqlite3_errmsg(db) + "); will retry at next flush");
  }

  // --- background checkpoints ---

  static int onWalCommit(void* self, sqlite3*, const char*, int walPages) {
    if (walPages >= kBackgroundCheckpointPages) static_cast<Impl*>(self)->requestCheckpoint();
    return SQLITE_OK;
  }

  void requestCheckpoint() {
    {
      std::lock_guard guard(wakeMutex);
      if (checkpointWanted) return;
      checkpointWanted = true;
    }
    wake.notify_one();
  }

  void startCheckpointer() {
    const std::string file = utf8(dbPath);
    // A connection only learns that the file is in WAL mode once it has read
    // from it; until then its checkpoints silently do nothing.
    if (sqlite3_open_v2(file.c_str(), &bgDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(bgDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
      say(std::string("settings: no background checkpoints (") + sqlite3_errmsg(bgDb) +
          "); the WAL is folded back on pause and exit only");
      sqlite3_close(bgDb);
      bgDb = nullptr;
      return;
    }
    stopping = false;
    checkpointWanted = false;
    bgThread = std::thread([this] { checkpointLoop(); });
    // Replaces the auto-checkpoint hook (already off) with ours.
    sqlite3_wal_hook(db, &Impl::onWalCommit, this);
  }

  void checkpointLoop() {
    std::unique_lock lock(wakeMutex);
    for (;;) {
      wake.wait(lock, [this] { return checkpointWanted || stopping; });
      if (stopping) return;
      checkpointWanted = false;
      lock.unlock();
      {
        std::lock_guard guard(ckptMutex);
        // Failures are fine to drop: the next request or flush() tries again.
        sqlite3_wal_checkpoint_v2(bgDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      lock.lock();
    }
  }

  void stopCheckpointer() {
    if (db) sqlite3_wal_hook(db, nullptr, nullptr);
    if (bgThread.joinable()) {
      {
        std::lock_guard guard(wakeMutex);
        stopping = true;
      }
      wake.notify_one();
      bgThread.join();
    }
    if (bgDb) sqlite3_close(bgDb);
    bgDb = nullptr;
  }

  void shutdown() {
    commitFrame();
    if (failedCommits > 0)
      say("settings: closing with " + std::to_string(pendingKeys.size()) + " unsaved changes (disk error); they are lost");
    stopCheckpointer();
    if (db) checkpointNow();
    closeDb();
    values.clear();
    pendingKeys.clear();
    pendingWipe = false;
    failedCommits = 0;
    warnedNonFinite = false;
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const fs::path& dataDir, LogSink log) {
  close();
  Impl& s = *impl_;
  s.log = std::move(log);
  const std::string memoryOnly = "; settings will only last this session";

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    s.say("settings: cannot create the data folder " + utf8(dataDir) + " (" + ec.message() + ")" + memoryOnly);
    return false;
  }
  s.dbPath = dataDir / "settings.db";
  const std::string file = utf8(s.dbPath);

  Attempt a = s.preflight();
  if (a.status == Attempt::Ok) a = s.tryOpen();
  if (a.status == Attempt::Broken && !present(s.dbPath) && s.presentCompanions().empty())
    a.status = Attempt::Failed;  // nothing there to move aside: the folder itself is the problem
  if (a.status == Attempt::Broken) {
    s.closeDb();
    s.values.clear();
    const bool hadFile = present(s.dbPath);
    const std::string companions = s.presentCompanions();
    std::string why;
    const auto aside = s.moveAside(&why);
    if (!aside) {
      s.say("settings: " + file + " is unusable (" + a.why + ") and cannot be moved aside (" + why + ")" + memoryOnly);
      return false;
    }
    std::string line = "settings: " + file + " is unusable (" + a.why + "); ";
    if (hadFile) line += "moved it to " + utf8(*aside) + (companions.empty() ? "" : " with its " + companions);
    else {
      line += "moved its " + companions + " to";
      for (const char* suffix : kCompanionSuffixes)
        if (present(withSuffix(*aside, suffix))) line += " " + utf8(withSuffix(*aside, suffix));
    }
    const Attempt fresh = s.tryOpen();
    if (fresh.status != Attempt::Ok) {
      s.closeDb();
      s.values.clear();
      s.say(line + "; a fresh store cannot be created either (" + fresh.why + ")" + memoryOnly);
      return false;
    }
    s.say(line + "; playing on with a fresh settings store");
  } else if (a.status == Attempt::Failed) {
    s.closeDb();
    s.values.clear();
    s.say("settings: cannot open " + file + " (" + a.why + ")" + memoryOnly);
    return false;
  }
  s.startCheckpointer();
  return true;
}

void SettingsStore::openInMemory() {
  close();
  impl_->log = nullptr;
}

void SettingsStore::close() { impl_->shutdown(); }

int32_t SettingsStore::getInt(std::string_view key, int32_t def) const {
  const auto it = impl_->values.find(key);
  const int32_t* v = it == impl_->values.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  const auto it = impl_->values.find(key);
  const float* v = it == impl_->values.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = impl_->values.find(key);
  const std::string* v = it == impl_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

bool SettingsStore::hasKey(std::string_view key) const { return impl_->values.contains(key); }

void SettingsStore::setInt(std::string_view key, int32_t v) { impl_->markPending(key, v); }

void SettingsStore::setFloat(std::string_view key, float v) {
  // SQLite stores NaN as NULL, which the table refuses: the commit would fail
  // forever. Infinities would not read back (see decodeRow), so refuse both.
  if (!std::isfinite(v)) {
    if (!impl_->warnedNonFinite)
      impl_->say("settings: refused non-finite value for \"" + std::string(key) + "\" (further ones are not logged)");
    impl_->warnedNonFinite = true;
    return;
  }
  impl_->markPending(key, v);
}

void SettingsStore::setString(std::string_view key, std::string_view v) { impl_->markPending(key, std::string(v)); }

void SettingsStore::deleteAll() {
  impl_->values.clear();
  impl_->pendingKeys.clear();
  impl_->pendingWipe = true;
}

void SettingsStore::addIntSaturating(std::string_view key, int64_t delta) {
  // Clamping delta first keeps the sum itself from overflowing 64 bits; any
  // delta beyond +-2^32 saturates anyway.
  constexpr int64_t kSpan = int64_t{1} << 32;
  const int64_t sum = int64_t{getInt(key)} + std::clamp(delta, -kSpan, kSpan);
  setInt(key, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

void SettingsStore::commitFrame() { impl_->commitFrame(); }

void SettingsStore::flush() {
  impl_->commitFrame();
  if (impl_->db) impl_->checkpointNow();
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::entries() const {
  std::vector<std::pair<std::string, Value>> out(impl_->values.begin(), impl_->values.end());
  std::ranges::sort(out, {}, &std::pair<std::string, Value>::first);
  return out;
}

bool SettingsStore::dirty() const { return impl_->pendingWipe || !impl_->pendingKeys.empty(); }

}  // namespace eng
