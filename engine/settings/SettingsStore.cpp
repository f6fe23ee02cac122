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
// * A save is only ever given up for damage that SQLite itself reports in the
//   file: SQLITE_CORRUPT, SQLITE_NOTADB, a failed quick_check, a prefs table of
//   another shape (and two cases SQLite cannot see, below). Everything else that
//   can fail at open (permissions, a read-only file or folder, a full disk, an
//   I/O error, a lock held by another program) says nothing about the file, so
//   the file is left exactly as it was found, files that SQLite created while
//   trying are removed again, and the session runs from memory with whatever
//   could be read without writing anything.
// * A damaged file is replaced, never just dropped: every row that still reads
//   back with a valid kind goes into a fresh store built beside it
//   (settings.db.new), and only once that file is complete is the damaged one
//   moved aside as settings.db.corrupt-<stamp>, with its -wal and -shm (SQLite
//   would replay a stale WAL into the fresh file and corrupt it), and the fresh
//   one renamed into its place. If the fresh one cannot be made (a full disk),
//   nothing is moved and the rescued rows serve this session from memory.
// * A disk error at commit time keeps every value in memory and pending; the
//   next frame retries. One log line per run of failures, not one per frame.
// * Whatever stops progress from reaching the disk is a SaveProblem, named
//   once per cause, so the game can tell the player instead of the log alone.
// * Nothing read from the file is trusted: a row whose value does not have its
//   kind's type (or an int beyond 32 bits, a float beyond float range) reads
//   as absent. Each key has one kind, so reading it as another kind is absent too.

#include "SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace fs = std::filesystem;

namespace {

using Cause = SaveProblem::Cause;
using Value = SettingsStore::Value;

// ~1 MiB of WAL at 4 KiB pages. Background checkpoints are cheap, so this can
// stay small; it mostly bounds how much disk the WAL holds between pauses.
constexpr int kBackgroundCheckpointPages = 256;
// flush() and close() happen at pause/exit, where waiting briefly for a reader
// (say, a sqlite3 shell someone left open on the file) is fine.
constexpr int kFlushBusyTimeoutMs = 250;
// Open happens once, before the first frame: a writer in the middle of its commit gets that long
// to finish before the file counts as held by another program.
constexpr int kOpenBusyTimeoutMs = 250;
// During play a frame never waits for a lock; someone else's commit costs a frame's retry. Only
// a lock that outlasts this many frames is news for the player.
constexpr int kLockedFramesBeforeTelling = 120;
// Below this much free space an I/O error without a system error code is taken for a full disk
// (SQLite reports a -shm that cannot grow as SQLITE_IOERR_SHMSIZE).
constexpr uintmax_t kNearlyFullBytes = 64 * 1024;
// Rows of a damaged table are looked for one rowid at a time across a damaged stretch; a table
// whose rowids are not dense (rows inserted by hand) is not searched past this many.
constexpr int kMaxRowProbes = 100000;

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kPrefsDdl =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), "
    "value NOT NULL)";

const std::string kSessionOnly = "; settings will only last this session";
const std::string kMemoryOnly = "; the file is left as it is and settings will only last this session";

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

// A path as a log line shows it: a newline in a folder name must not split the line.
std::string shown(const fs::path& p) { return printableLine(utf8(p)); }

fs::path withSuffix(fs::path p, std::string_view suffix) {
  p += std::string(suffix);
  return p;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

uintmax_t sizeOr0(const fs::path& p) {
  std::error_code ec;
  const uintmax_t n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// Checks as the effective user, which is who opens the file (access() asks for the real one).
bool mayAccess(const fs::path& p, int mode) { return faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0; }

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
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
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "text";
  }
}

std::string_view columnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string_view();
}

// Decodes (key, kind, value) at columns col..col+2 of a prefs row, or nothing if the row does not
// hold what its kind promises.
std::optional<std::pair<std::string, Value>> decodeRow(sqlite3_stmt* row, int col) {
  if (sqlite3_column_type(row, col) != SQLITE_TEXT || sqlite3_column_type(row, col + 1) != SQLITE_TEXT)
    return std::nullopt;
  std::string key(columnText(row, col));
  const std::string_view kind = columnText(row, col + 1);
  const int type = sqlite3_column_type(row, col + 2);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(row, col + 2);
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return std::pair{std::move(key), Value(static_cast<int32_t>(v))};
  }
  if (kind == "float" && type == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(row, col + 2);
    // Floats are stored in their shortest decimal form, which may lie a hair past FLT_MAX; what
    // counts is whether it rounds to a finite float. The test on the double alone let through
    // values that round up to infinity, and an infinite volume or speed breaks the game.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX) * (1 + 1e-7)) return std::nullopt;
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) return std::nullopt;
    return std::pair{std::move(key), Value(f)};
  }
  if (kind == "text" && type == SQLITE_TEXT)
    return std::pair{std::move(key), Value(std::string(columnText(row, col + 2)))};
  return std::nullopt;
}

void bindValue(sqlite3_stmt* s, int at, const Value& v) {
  if (const int32_t* i = std::get_if<int32_t>(&v))
    sqlite3_bind_int(s, at, *i);
  else if (const float* f = std::get_if<float>(&v))
    sqlite3_bind_double(s, at, asStoredDouble(*f));
  else {
    const std::string& text = std::get<std::string>(v);
    sqlite3_bind_text64(s, at, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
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

Stmt prepareOn(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* s = nullptr;
  *rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  return Stmt(s);
}

// A file name as an SQLite URI path: every byte but the plainest ones percent-encoded, so that
// a '?' or '#' in a folder name stays part of the path.
std::string uriPath(const fs::path& p) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (const char ch : utf8(p)) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A connection that reads and leaves no trace. SQLite opens a WAL database read-only by creating
// its -wal and -shm when they are missing, and leaves them behind with the file's own read-only
// mode, which would keep the file read-only after its owner makes it writable again. With no WAL
// content to replay the main file holds everything, and `immutable` reads it as a plain file.
// It is also the connection that rescues rows from a damaged file, so it reads as far as SQLite
// lets it: writable_schema makes SQLite read a truncated file up to where it ends instead of
// refusing it whole (nothing can be written through it), and cell_size_check refuses a damaged
// page rather than reading rows out of garbage.
sqlite3* openForReading(const fs::path& file) {
  const bool walHasFrames = sizeOr0(withSuffix(file, "-wal")) > 0;
  const std::string uri = uriPath(file) + (walHasFrames ? "?mode=ro" : "?immutable=1");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA writable_schema=ON; PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr) !=
          SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// Every row of prefs that can be reached: in rowid order until a damaged page stops the scan,
// then from the far end back, then rowid by rowid across the stretch between, so a bad page
// costs only the rows on it. On a sound file the first scan reads everything.
size_t readEveryRow(sqlite3* db, ValueMap& into) {
  int rc;
  Stmt up = prepareOn(db, "SELECT rowid, key, kind, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid", &rc);
  Stmt down =
      rc == SQLITE_OK
          ? prepareOn(db, "SELECT rowid, key, kind, value FROM prefs WHERE rowid <= ?1 ORDER BY rowid DESC", &rc)
          : Stmt();
  if (rc != SQLITE_OK) {
    // No rowid (a table of another shape): one plain scan, as far as it goes.
    Stmt all = prepareOn(db, "SELECT key, kind, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return 0;
    while (sqlite3_step(all.get()) == SQLITE_ROW)
      if (auto row = decodeRow(all.get(), 0)) into.insert_or_assign(std::move(row->first), std::move(row->second));
    return into.size();
  }
  struct Scan {
    int rc;
    int rows;
    sqlite3_int64 last;
  };
  auto scan = [&](sqlite3_stmt* s, sqlite3_int64 from) {
    Scan out{SQLITE_OK, 0, from};
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, from);
    while ((out.rc = sqlite3_step(s)) == SQLITE_ROW) {
      ++out.rows;
      out.last = sqlite3_column_int64(s, 0);
      if (auto row = decodeRow(s, 1)) into.insert_or_assign(std::move(row->first), std::move(row->second));
    }
    return out;
  };
  const Scan first = scan(up.get(), INT64_MIN);
  if (first.rc == SQLITE_DONE) return into.size();
  const Scan last = scan(down.get(), INT64_MAX);
  // Rowids of a table the store wrote start at 1 and run densely.
  sqlite3_int64 from = first.rows ? first.last + 1 : 1;
  const sqlite3_int64 to = last.rows ? last.last - 1 : from + kMaxRowProbes;
  for (int probes = 0; from <= to && probes < kMaxRowProbes; ++probes) {
    const Scan next = scan(up.get(), from);
    if (next.rc == SQLITE_DONE) break;
    from = next.rows ? next.last + 1 : from + 1;
  }
  return into.size();
}

struct Attempt {
  enum Status { Ok, Damaged, Blocked } status = Ok;
  Cause cause = Cause::DiskError;  // what blocked it
  std::string why;
  bool readable = true;  // damaged: SQLite opened it, so some rows may still be read
  bool ok() const { return status == Ok; }
};

Attempt damaged(std::string why, bool readable = true) {
  Attempt a;
  a.status = Attempt::Damaged;
  a.why = std::move(why);
  a.readable = readable;
  return a;
}

Attempt blocked(Cause cause, std::string why) {
  Attempt a;
  a.status = Attempt::Blocked;
  a.cause = cause;
  a.why = std::move(why);
  return a;
}

// What the file system itself says, for an I/O error that came without the system's reason.
Cause causeFromFileSystem(const fs::path& dir) {
  struct statvfs st {};
  if (statvfs(dir.c_str(), &st) != 0) return Cause::DiskError;
  if (st.f_flag & ST_RDONLY) return Cause::ReadOnly;
  if (uintmax_t(st.f_bavail) * st.f_frsize < kNearlyFullBytes) return Cause::DiskFull;
  return Cause::DiskError;
}

Cause causeOfErrno(int err, const fs::path& dir) {
  switch (err) {
    case EACCES:
    case EPERM:
      return Cause::NoPermission;
    case EROFS:
      return Cause::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Cause::DiskFull;
    case ENOENT:
    case ENOTDIR:
      return Cause::NoFolder;
    default:
      return causeFromFileSystem(dir);
  }
}

// What a failed call says about the file: damage SQLite found in it, or a fault of what is
// around it (permissions, the disk, a lock), which leaves the file as good as it was.
Attempt judge(int rc, int sysErrno, const fs::path& dir, std::string why) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return damaged(std::move(why));
    case SQLITE_FULL:
      return blocked(Cause::DiskFull, std::move(why));
    case SQLITE_READONLY:
      return blocked(Cause::ReadOnly, std::move(why));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return blocked(Cause::Locked, std::move(why));
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return blocked(Cause::NoPermission, std::move(why));
    default:
      return blocked(causeOfErrno(sysErrno, dir), std::move(why));
  }
}

const char* sentenceFor(Cause c) {
  switch (c) {
    case Cause::Repaired:
      return "Your save was damaged. Everything that could still be read was kept, and saving works again.";
    case Cause::NoPermission:
      return "Your save can't be opened: it belongs to another user or may not be read. Progress won't be saved "
             "this time.";
    case Cause::ReadOnly:
      return "Your save is read-only, so progress won't be saved this time.";
    case Cause::Locked:
      return "Your save is in use by another program, so progress won't be saved this time.";
    case Cause::DiskFull:
      return "The disk is full, so your progress can't be saved right now.";
    case Cause::DiskError:
      return "Your save can't be written (a disk error), so progress won't be saved this time.";
    case Cause::NoFolder:
      return "The save folder can't be used, so progress won't be saved this time.";
  }
  return "";
}

}  // namespace

std::string printableLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  return out;
}

struct SettingsStore::Impl {
  LogSink log;
  ProblemSink problemSink;
  std::vector<SaveProblem> problems;
  ValueMap values;
  KeySet pendingKeys;
  bool pendingWipe = false;
  int failedCommits = 0;       // in a row, up to the last commit
  bool failureLogged = false;  // this run of failures has had its line
  int lastFailure = SQLITE_OK;
  bool warnedNonFinite = false;

  fs::path dataDir, dbPath;
  sqlite3* db = nullptr;
  bool loadedAll = false;  // values hold the whole file (the last open read it to the end)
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

  void tell(Cause cause, bool saving, const std::string& detail, std::string sentence = {}) {
    for (const SaveProblem& p : problems)
      if (p.cause == cause) return;
    problems.push_back({cause, saving, sentence.empty() ? sentenceFor(cause) : std::move(sentence), detail, false});
    if (problemSink) problemSink(problems.back());
  }

  Attempt fail(int rc, std::string_view what) const {
    const int sysErrno = db ? sqlite3_system_errno(db) : 0;
    // SQLite says "disk I/O error" for a full disk as for a failing one; the system tells them apart.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (sysErrno != 0) message += std::string(": ") + std::strerror(sysErrno);
    return judge(rc, sysErrno, dataDir, std::string(what) + ": " + printableLine(message));
  }

  Stmt prepare(const char* sql, int* rc) const { return prepareOn(db, sql, rc); }

  // Opens dbPath read-write and loads it; on any failure the connection is left for closeDb()
  // and values may be partly filled.
  Attempt tryOpen() {
    loadedAll = false;
    const std::string file = utf8(dbPath);
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open failed");
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db, "main") == 1) return blocked(Cause::ReadOnly, "the file may not be written");
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

    // The checks run before anything writes, so a damaged file is moved aside
    // exactly as it was found.
    {
      Stmt check = prepare("PRAGMA quick_check(3)", &rc);
      if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return fail(rc, "integrity check could not run");
      std::string verdict(columnText(check.get(), 0));
      if (verdict != "ok") {
        while (sqlite3_step(check.get()) == SQLITE_ROW) verdict += "; " + std::string(columnText(check.get(), 0));
        return damaged("integrity check failed: " + printableLine(verdict));
      }
    }
    bool tableMissing = false;
    if (Attempt a = checkShape(&tableMissing); !a.ok()) return a;
    // A store without its table holds nothing of the player's yet, so making it waits for no disk:
    // switching a new file to WAL and creating the table would otherwise sync the rollback journal,
    // the file, the new WAL and the folder, tens of ms on a busy disk before the first frame. The
    // process dying meanwhile loses nothing (the writes are the system's already); a power cut can
    // at worst leave a file the next open repairs, with nothing in it to lose. Commits sync as before.
    if (tableMissing) {
      rc = sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "cannot configure");
    }
    {
      Stmt mode = prepare("PRAGMA journal_mode=WAL", &rc);
      if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
      if (rc != SQLITE_ROW) return fail(rc, "cannot switch to WAL");
      if (!equalsNoCase(columnText(mode.get(), 0), "wal")) return blocked(Cause::ReadOnly, "WAL journal refused");
    }
    if (tableMissing) {
      rc = sqlite3_exec(db, kPrefsDdl, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "cannot create the prefs table");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot configure");

    if (Attempt a = load(); !a.ok()) return a;
    loadedAll = true;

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

    // A file can read fine and still refuse writes (a -shm that belongs to someone else, a lock
    // held by another program): better learnt now than at the first frame's commit.
    rc = run(beginStmt.get());
    if (rc == SQLITE_OK) rc = run(rollbackStmt.get());
    if (rc != SQLITE_OK) return fail(rc, "cannot write");
    sqlite3_busy_timeout(db, 0);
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
    if (n != 0 && (!shapeOk || n != std::size(kShape))) return damaged("the prefs table has an unexpected shape");
    return {};
  }

  Attempt load() {
    int rc;
    Stmt all = prepare("SELECT key, kind, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return fail(rc, "cannot read prefs");
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW)
      if (auto row = decodeRow(all.get(), 0)) values.insert_or_assign(std::move(row->first), std::move(row->second));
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

  // What SQLite would not catch on its own, and what it would misreport. It opens a -wal beside
  // any file, even garbage, and serves pages from it: a garbage file beside a -wal from some
  // other store opens "fine" with that store's contents. A file we made always starts with the
  // header (switching to WAL writes page 1), so a -wal beside a missing, empty or header-less
  // file belongs to nothing of ours. And a file that may not be read is not an empty one.
  Attempt preflight() const {
    const std::string companions = presentCompanions();
    std::error_code ec;
    const fs::file_status st = fs::status(dbPath, ec);
    if (st.type() == fs::file_type::not_found) {
      if (companions.empty()) return {};
      return damaged("the file is missing but its " + companions + " remained", false);
    }
    if (ec) return blocked(causeOfErrno(ec.value(), dataDir), "cannot look at it: " + ec.message());
    if (st.type() != fs::file_type::regular) return {};  // SQLite says what is wrong with it
    const int fd = ::open(dbPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      return blocked(causeOfErrno(err, dataDir), std::string("cannot read it: ") + std::strerror(err));
    }
    char header[16] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    const int err = errno;
    ::close(fd);
    if (got < 0) return blocked(causeOfErrno(err, dataDir), std::string("cannot read it: ") + std::strerror(err));
    if (got == 0) {
      if (companions.empty()) return {};  // an empty file is a new database
      return damaged("the file is empty but its " + companions + " remained", false);
    }
    if (got != ssize_t(sizeof header) || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
      return damaged("not a database", false);
    return {};
  }

  // Writing needs the file, its folder (for the -wal and -shm) and any -wal and -shm already
  // there. Asking first keeps SQLite from leaving read-only companions behind a read-only file.
  Attempt checkWritable() const {
    if (present(dbPath) && !mayAccess(dbPath, W_OK)) {
      const int err = errno;
      return blocked(Cause::ReadOnly, std::string("the file may not be written (") + std::strerror(err) + ")");
    }
    if (!mayAccess(dataDir, W_OK | X_OK)) {
      const int err = errno;
      return blocked(Cause::ReadOnly, std::string("its folder may not be written (") + std::strerror(err) + ")");
    }
    for (const char* suffix : kCompanionSuffixes) {
      const fs::path companion = withSuffix(dbPath, suffix);
      if (present(companion) && !mayAccess(companion, R_OK | W_OK)) {
        const int err = errno;
        return blocked(Cause::NoPermission,
                       std::string("its ") + suffix + " may not be read or written (" + std::strerror(err) + ")");
      }
    }
    return {};
  }

  std::string presentCompanions() const {
    std::string list;
    for (const char* suffix : kCompanionSuffixes)
      if (present(withSuffix(dbPath, suffix))) list += list.empty() ? std::string(suffix) : ", " + std::string(suffix);
    return list;
  }

  // --- when the file cannot be used as it is ---

  struct Found {
    bool file, wal, shm;
  };
  Found look() const {
    return {present(dbPath), present(withSuffix(dbPath, "-wal")), present(withSuffix(dbPath, "-shm"))};
  }

  // A failed open can leave what it made: an empty settings.db where there was none, an empty
  // -wal and a -shm. They are taken away again, so a failure leaves the folder as it was found.
  void removeWhatTheAttemptMade(const Found& before) const {
    std::error_code ec;
    const fs::path wal = withSuffix(dbPath, "-wal");
    if (!before.wal && present(wal) && sizeOr0(wal) == 0) fs::remove(wal, ec);
    if (!before.shm && !present(wal)) fs::remove(withSuffix(dbPath, "-shm"), ec);
    if (!before.file && present(dbPath) && sizeOr0(dbPath) == 0) fs::remove(dbPath, ec);
  }

  // Reads what it can without writing anything, for a session that runs from memory.
  size_t loadReadOnly() {
    values.clear();
    if (!present(dbPath)) return 0;
    sqlite3* reader = openForReading(dbPath);
    if (!reader) return 0;
    readEveryRow(reader, values);
    sqlite3_close(reader);
    return values.size();
  }

  bool runFromMemory(const Attempt& a, std::string line) {
    closeDb();
    if (!loadedAll) {
      // A lock held by another program may be held for a write in progress: reading past it is
      // how a torn file would be read.
      if (a.cause == Cause::Locked)
        values.clear();
      else
        loadReadOnly();
    }
    if (!values.empty()) line += "; read " + std::to_string(values.size()) + " settings from it";
    line += a.cause == Cause::NoFolder ? kSessionOnly : kMemoryOnly;
    say("settings: " + line);
    tell(a.cause, false, line);
    return false;
  }

  // Builds the replacement of a damaged file beside it, holding the rows rescued from it. It is
  // written in rollback-journal mode, so that once it is closed the one file holds everything.
  Attempt buildFresh(const fs::path& path, const ValueMap& rows) const {
    sqlite3* f = nullptr;
    int rc = sqlite3_open_v2(utf8(path).c_str(), &f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    Stmt insert;
    if (rc == SQLITE_OK) rc = sqlite3_exec(f, kPrefsDdl, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(f, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) insert = prepareOn(f, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &rc);
    for (auto row = rows.begin(); rc == SQLITE_OK && row != rows.end(); ++row) {
      sqlite3_bind_text64(insert.get(), 1, row->first.data(), row->first.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_text(insert.get(), 2, kindOf(row->second), -1, SQLITE_STATIC);
      bindValue(insert.get(), 3, row->second);
      rc = run(insert.get());
    }
    insert.reset();
    if (rc == SQLITE_OK) rc = sqlite3_exec(f, "COMMIT", nullptr, nullptr, nullptr);
    Attempt a;
    if (rc != SQLITE_OK)
      a = judge(rc, sqlite3_system_errno(f), dataDir, printableLine(f ? sqlite3_errmsg(f) : sqlite3_errstr(rc)));
    sqlite3_close(f);
    // Damage in a file we just made can only be the disk's.
    if (a.status == Attempt::Damaged) a = blocked(Cause::DiskError, a.why);
    return a;
  }

  void removeStore(const fs::path& file) const {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(withSuffix(file, suffix), ec);
  }

  // Puts `fresh` in the damaged file's place, the damaged file and its companions going to
  // settings.db.corrupt-<stamp>[-wal|-shm]. The damaged file gets its second name first (a hard
  // link), so one rename swaps the fresh file in and no moment lacks a settings.db. A companion
  // that can't be moved is deleted: left beside the fresh file it would be replayed into it.
  // Returns the new name, or nothing (with why).
  std::optional<fs::path> replaceWith(const fs::path& fresh, std::string* why) const {
    const std::string stamp = timestamp();
    fs::path aside = withSuffix(dbPath, ".corrupt-" + stamp);
    for (int n = 2; present(aside) || present(withSuffix(aside, "-wal")); ++n)
      aside = withSuffix(dbPath, ".corrupt-" + stamp + "-" + std::to_string(n));

    std::error_code ec;
    if (present(dbPath) && ::link(dbPath.c_str(), aside.c_str()) != 0) {
      fs::rename(dbPath, aside, ec);  // a file system without hard links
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
        *why = "cannot move or delete " + shown(from) + ": " + ec.message();
        return std::nullopt;
      }
    }
    fs::rename(fresh, dbPath, ec);
    if (ec) {
      *why = "cannot put the fresh store in its place: " + ec.message();
      return std::nullopt;
    }
    return aside;
  }

  bool repair(const Attempt& found) {
    closeDb();
    values.clear();
    const std::string file = shown(dbPath);
    const bool hadFile = present(dbPath);
    const std::string companions = presentCompanions();
    ValueMap rescued;
    if (found.readable)
      if (sqlite3* reader = openForReading(dbPath)) {
        readEveryRow(reader, rescued);
        sqlite3_close(reader);
      }
    const std::string carried = std::to_string(rescued.size()) + (rescued.size() == 1 ? " setting" : " settings");
    std::string line = file + " is unusable (" + found.why + ")";

    const fs::path fresh = withSuffix(dbPath, ".new");
    removeStore(fresh);
    if (Attempt made = buildFresh(fresh, rescued); !made.ok()) {
      removeStore(fresh);
      values = std::move(rescued);
      loadedAll = true;
      return runFromMemory(made, line + " and no fresh store can be made beside it (" + made.why + ")");
    }
    std::string why;
    const auto aside = replaceWith(fresh, &why);
    if (!aside) {
      removeStore(fresh);
      values = std::move(rescued);
      loadedAll = true;
      return runFromMemory(blocked(Cause::DiskError, why), line + " and cannot be moved aside (" + why + ")");
    }
    if (hadFile) {
      line += "; moved it to " + shown(*aside) + (companions.empty() ? "" : " with its " + companions);
    } else {
      line += "; moved its " + companions + " to";
      for (const char* suffix : kCompanionSuffixes)
        if (present(withSuffix(*aside, suffix))) line += " " + shown(withSuffix(*aside, suffix));
    }
    if (found.readable) line += "; carried " + carried + " that could still be read into a fresh store";

    const Attempt reopened = tryOpen();
    if (!reopened.ok()) {
      values = std::move(rescued);
      loadedAll = true;
      return runFromMemory(reopened, line + ", which cannot be opened either (" + reopened.why + ")");
    }
    line += "; playing on with a fresh settings store";
    say("settings: " + line);
    tell(Cause::Repaired, true, line,
         rescued.empty() ? "Your save was damaged beyond reading, so the game starts afresh. Saving works again." : "");
    return true;
  }

  bool open() {
    const std::string file = shown(dbPath);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
      const std::string line = "cannot use the data folder " + shown(dataDir) + " (" +
                               (ec ? ec.message() : std::string("it is not a folder")) + ")" + kSessionOnly;
      say("settings: " + line);
      tell(Cause::NoFolder, false, line);
      return false;
    }

    const Found before = look();
    Attempt a = preflight();
    if (a.ok()) a = checkWritable();
    if (a.ok()) a = tryOpen();
    if (a.status == Attempt::Damaged && !present(dbPath) && presentCompanions().empty())
      a = blocked(Cause::DiskError, a.why);  // nothing there to move aside: the folder itself is the problem
    if (a.status == Attempt::Blocked) {
      closeDb();
      removeWhatTheAttemptMade(before);
      return runFromMemory(a, "cannot open " + file + " (" + a.why + ")");
    }
    if (a.status == Attempt::Damaged && !repair(a)) return false;
    // A repair that was killed half way leaves its fresh store behind; nothing else makes one.
    removeStore(withSuffix(dbPath, ".new"));
    startCheckpointer();
    return true;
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

  // Returns SQLite's code, and through sysErrno what the system said. SQLite keeps the system's
  // error of a failed commit to itself, so it is the errno the failing call left, taken before
  // the rollback can make calls of its own; errno starts the frame at 0, so it is this frame's.
  int writePending(int* sysErrno) {
    errno = 0;
    int rc = run(beginStmt.get());
    if (rc == SQLITE_OK && pendingWipe) rc = run(wipeStmt.get());
    sqlite3_stmt* up = upsertStmt.get();
    for (auto k = pendingKeys.begin(); rc == SQLITE_OK && k != pendingKeys.end(); ++k) {
      const Value& v = values.find(*k)->second;  // pending keys are always in memory
      sqlite3_bind_text64(up, 1, k->data(), k->size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_text(up, 2, kindOf(v), -1, SQLITE_STATIC);
      bindValue(up, 3, v);
      rc = run(up);
    }
    sqlite3_clear_bindings(up);  // drop the borrowed pointers before deleteAll() can free them
    if (rc == SQLITE_OK) rc = run(commitStmt.get());
    *sysErrno = sqlite3_system_errno(db) ? sqlite3_system_errno(db) : errno;
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) run(rollbackStmt.get());
    return rc;
  }

  void commitFrame() {
    if (!pendingWipe && pendingKeys.empty()) return;
    if (db) {
      int sysErrno = 0;
      const int rc = writePending(&sysErrno);
      if (rc != SQLITE_OK) {
        ++failedCommits;
        lastFailure = rc;
        const std::string line = "cannot save to " + shown(dbPath) + " (" + sqlite3_errstr(rc) +
                                 "); keeping changes in memory and retrying every frame";
        const Attempt a = judge(rc, sysErrno, dataDir, line);
        // Damage found during play is not repaired under the player's feet; the next start does it.
        const Cause cause = a.status == Attempt::Damaged ? Cause::DiskError : a.cause;
        // Once checkpointed, the WAL starts over inside the file it already has: commits then need
        // no new space, and a disk that filled under the game may take them again.
        if (cause == Cause::DiskFull) requestCheckpoint();
        // A lock is mostly someone's commit, or our own checkpointer reading the WAL's header, and
        // the next frame's retry gets through: neither the log nor the player hears of it until it
        // outlasts a couple of seconds.
        if (cause == Cause::Locked && failedCommits < kLockedFramesBeforeTelling) return;
        if (!failureLogged) say("settings: " + line);
        failureLogged = true;
        tell(cause, false, line);
        return;
      }
      if (failureLogged)
        say("settings: saving works again after " + std::to_string(failedCommits) + " failed attempts");
      failedCommits = 0;
      failureLogged = false;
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

  // A commit that may wait a moment for a lock: at pause and exit there is no next frame to retry in.
  void commitWaiting() {
    if (db) sqlite3_busy_timeout(db, kFlushBusyTimeoutMs);
    commitFrame();
    if (db) sqlite3_busy_timeout(db, 0);
  }

  void shutdown() {
    stopCheckpointer();
    commitWaiting();
    if (failedCommits > 0)
      say("settings: closing with " + std::to_string(pendingKeys.size()) +
          " unsaved changes (" + sqlite3_errstr(lastFailure) + "); they are lost");
    if (db) checkpointNow();
    closeDb();
    values.clear();
    pendingKeys.clear();
    pendingWipe = false;
    failedCommits = 0;
    failureLogged = false;
    warnedNonFinite = false;
    loadedAll = false;
  }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const fs::path& dataDir, LogSink log) {
  close();
  Impl& s = *impl_;
  s.log = std::move(log);
  s.problems.clear();
  s.dataDir = dataDir;
  s.dbPath = dataDir / "settings.db";
  return s.open();
}

void SettingsStore::openInMemory() {
  close();
  impl_->log = nullptr;
  impl_->problems.clear();
}

void SettingsStore::close() { impl_->shutdown(); }

void SettingsStore::onProblem(ProblemSink sink) { impl_->problemSink = std::move(sink); }

const std::vector<SaveProblem>& SettingsStore::problems() const { return impl_->problems; }

void SettingsStore::markTold(SaveProblem::Cause cause) {
  for (SaveProblem& p : impl_->problems)
    if (p.cause == cause) p.told = true;
}

bool SettingsStore::saved() const { return impl_->db && !dirty(); }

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
      impl_->say("settings: refused non-finite value for \"" + printableLine(key) + "\" (further ones are not logged)");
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
  impl_->commitWaiting();
  if (!impl_->db) return;
  impl_->checkpointNow();
  // A full disk may have refused the commit for want of room that the checkpoint just freed by
  // truncating the WAL.
  if (dirty()) impl_->commitWaiting();
}

std::vector<std::pair<std::string, SettingsStore::Value>> SettingsStore::entries() const {
  std::vector<std::pair<std::string, Value>> out(impl_->values.begin(), impl_->values.end());
  std::ranges::sort(out, {}, &std::pair<std::string, Value>::first);
  return out;
}

bool SettingsStore::dirty() const { return impl_->pendingWipe || !impl_->pendingKeys.empty(); }

}  // namespace eng
