/*
 * Exercises the settings store against real SQLite files in a temporary folder of its own, and in
 * memory where no file matters. The usual path is to write through the setters, commit a frame,
 * then close or destroy the store and open the same folder again, so that what is compared came
 * from disk. A second raw connection looks at or tampers with the file from outside, as another
 * program would. Log lines gather in one list per test, and its length is checked as closely as
 * the values, since staying quiet is part of the behaviour. The later tests add file size limits,
 * a killed child process and a held lock.
 */
#include "engine/settings/SettingsStore.h"

#include "StoreFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;
using Value = SettingsStore::Value;
using test::plus;
using test::RawDb;

// A file that does not exist counts as empty. The -wal may be missing at the moment it is
// measured, and the error code overload keeps that from throwing in the middle of a test.
uintmax_t sizeOr0(const fs::path& p) {
  std::error_code ec;
  const uintmax_t n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

bool sameValue(const Value& a, const Value& b) {
  // Floats are compared by their bits, because == treats -0.f and 0.f as equal and would miss a
  // lost sign.
  if (a.index() == 1 && b.index() == 1)
    return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// Reads key back through the getter of the kind it is expected to have.
Value readAs(const SettingsStore& s, const std::string& key, const Value& like) {
  // The index follows the order of the variant's alternatives: int, float, text. Each fallback is
  // a value that no test stores, so a missing key can't pass for a match.
  switch (like.index()) {
    case 0: return s.getInt(key, -12345);
    case 1: return s.getFloat(key, -12345.f);
    default: return s.getString(key, "<absent>");
  }
}

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable string rather than a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    dataDir_ = root_ / "data";  // not there yet: open() must create it
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path dbFile() const { return dataDir_ / "settings.db"; }
  SettingsStore::LogSink sink() {
    // The sink holds a pointer to the fixture and appends across every open in a test, so a count
    // of log lines covers all its sessions so far.
    return [this](const std::string& line) { logs_.push_back(line); };
  }
  // What the store logged, one line each, for failure messages.
  std::string logged() const {
    std::string all;
    for (const std::string& line : logs_) all.append("\n  ").append(line);
    return all;
  }
  fs::path root_, dataDir_;
  std::vector<std::string> logs_;
};

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveReopen) {
  // Listed in ascending byte order of the keys, because the dump is compared with this list
  // position by position further down. The empty key comes first and the one starting with byte E2
  // last; a new case must go in its sorted place.
  const std::vector<std::pair<std::string, Value>> cases = {
      {"", int32_t{1}},  // the empty key is a key like any other
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", FLT_MAX},
      {"float.negzero", -0.f},
      {"float.tenth", 0.1f},
      {"float.whole", 3.f},  // must come back as a float, not an int
      {"int.max", INT32_MAX},
      {"int.min", INT32_MIN},
      {"int.zero", int32_t{0}},
      {"text.empty", std::string()},
      {"text.long", std::string(100000, 'z')},
      {"text.nul", std::string("a\0b", 3)},
      {"text.utf8", std::string("h\xC3\xA9llo \xE2\x9C\x93")},
      {"\xE2\x98\x85 key", std::string("unicode key")},
  };
  {
    // The enclosing block destroys this store before the file is read from outside and opened
    // again.
    SettingsStore s;
    ASSERT_TRUE(s.open(dataDir_, sink()));
    for (const auto& [key, v] : cases) {
      if (auto* i = std::get_if<int32_t>(&v)) s.setInt(key, *i);
      else if (auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
      else s.setString(key, std::get<std::string>(v));
    }
    s.commitFrame();
  }
  {
    // What outside tools see in the file.
    RawDb raw(dbFile());
    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // still reports it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // DISTINCT folds the rows into one pair per kind and storage type. A float saved as an
    // integer, say 3.0 as 3, would add a fourth pair, float:integer, and fail the comparison.
    EXPECT_EQ(raw.text("SELECT group_concat(pair, ' ') FROM "
                       "(SELECT DISTINCT kind || ':' || typeof(value) AS pair FROM prefs ORDER BY 1)"),
              "float:real int:integer text:text");
  }
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  for (const auto& [key, v] : cases) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(s.hasKey(key));
    EXPECT_TRUE(sameValue(readAs(s, key, v), v));
  }
  const auto all = s.entries();  // sorted by key, each with its own kind
  ASSERT_EQ(all.size(), cases.size());
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    EXPECT_EQ(all[i].first, cases[i].first);
    EXPECT_TRUE(sameValue(all[i].second, cases[i].second));
  }
  EXPECT_TRUE(logs_.empty()) << logged();
}

TEST_F(SettingsStoreTest, AbsentKeysReadAsDefaultsAndZeroIsNotAbsent) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  EXPECT_FALSE(s.hasKey("volume"));
  EXPECT_EQ(s.getInt("volume", 7), 7);
  EXPECT_EQ(s.getFloat("volume", 0.25f), 0.25f);
  EXPECT_EQ(s.getString("volume", "loud"), "loud");

  // Zero equals the getter's built-in default, so only hasKey and a fallback of 7 can tell a
  // stored zero from an absent key.
  s.setInt("volume", 0);
  s.commitFrame();
  s.close();
  ASSERT_TRUE(s.open(dataDir_, sink()));
  EXPECT_TRUE(s.hasKey("volume"));
  EXPECT_EQ(s.getInt("volume", 7), 0);
}

TEST_F(SettingsStoreTest, WritingAnotherKindReplacesTheKey) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setInt("binding.jump", 32);
  s.commitFrame();
  s.setString("binding.jump", "Space");
  s.commitFrame();
  s.close();

  ASSERT_TRUE(s.open(dataDir_, sink()));
  EXPECT_EQ(s.getString("binding.jump"), "Space");
  EXPECT_EQ(s.getInt("binding.jump", -1), -1);
  // A count of one shows that the text took over the row of the int, rather than sitting beside it
  // with one of the two hidden on load.
  EXPECT_EQ(RawDb(dbFile()).integer("SELECT count(*) FROM prefs"), 1);
}

TEST_F(SettingsStoreTest, RowsThatBreakTheirKindReadAsAbsent) {
  struct Row {
    const char* name;
    const char* keySql;
    const char* kind;
    const char* valueSql;
  };
  // Position gives the key: the check loop looks for "k" plus the index plus one, so the entry at
  // index 2 must be k3. Add new rows at the end with the next number. The two 32-bit cases lie
  // exactly one past INT32_MAX and INT32_MIN.
  const Row broken[] = {
      {"int holding text", "'k1'", "int", "'12'"},
      {"int holding a real", "'k2'", "int", "1.0"},
      {"int above 32 bits", "'k3'", "int", "2147483648"},
      {"int below 32 bits", "'k4'", "int", "-2147483649"},
      {"float holding text", "'k5'", "float", "'0.5'"},
      {"float holding an int", "'k6'", "float", "1"},
      {"float beyond float range", "'k7'", "float", "1e300"},
      {"float infinite", "'k8'", "float", "9e999"},
      {"text holding an int", "'k9'", "text", "42"},
      {"text holding a blob", "'k10'", "text", "x'6869'"},
      {"key stored as a blob", "x'6b3131'", "int", "5"},  // x'6b3131' is "k11" as bytes
  };
  // Sorted by key like the dump it is compared with.
  const std::pair<const char*, Value> good[] = {
      {"ok.float", 0.5f}, {"ok.int", INT32_MIN}, {"ok.text", std::string("hi")}};
  {
    SettingsStore s;  // lets the store create the table, then tamper with it
    ASSERT_TRUE(s.open(dataDir_, sink()));
    s.setFloat("ok.float", 0.5f);
    s.setInt("ok.int", INT32_MIN);
    s.setString("ok.text", "hi");
  }
  {
    RawDb raw(dbFile());
    for (const Row& r : broken)
      raw.exec(std::string("INSERT INTO prefs VALUES (") + r.keySql + ", '" + r.kind + "', " + r.valueSql + ")");
  }

  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  EXPECT_TRUE(logs_.empty()) << logged() << "\nbad rows are not a broken file";
  for (size_t i = 0; i < std::size(broken); ++i) {
    const std::string key = "k" + std::to_string(i + 1);
    SCOPED_TRACE(broken[i].name);
    EXPECT_FALSE(s.hasKey(key));
    EXPECT_EQ(s.getInt(key, -1), -1);
    EXPECT_EQ(s.getFloat(key, -1.f), -1.f);
    EXPECT_EQ(s.getString(key, "-"), "-");
  }
  // Only the good rows reach the dump, and each reads only as its own kind.
  const auto all = s.entries();
  ASSERT_EQ(all.size(), std::size(good));
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& [key, v] = good[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(all[i].first, key);
    EXPECT_TRUE(sameValue(all[i].second, v));
    EXPECT_TRUE(sameValue(readAs(s, key, v), v));
    // For ok.int this tries the float and text getters. Each must give what it gives for a key
    // that was never written, -12345.f and "<absent>", so nothing is converted between kinds.
    for (const Value& other : {Value(int32_t{0}), Value(0.f), Value(std::string())})
      if (other.index() != v.index()) {
        EXPECT_TRUE(sameValue(readAs(s, key, other), readAs(s, "absent", other)));
      }
  }
}

TEST_F(SettingsStoreTest, FramesThatChangeNothingWriteNothing) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setInt("coins", 10);
  s.setFloat("volume", 0.8f);
  s.setString("name", "ace");
  s.commitFrame();

  const std::pair<const char*, std::function<void()>> frames[] = {
      {"nothing at all", [] {}},
      {"only reads", [&] { (void)(s.getInt("coins") + s.getFloat("volume") + s.getString("name").size()); }},
      {"the same values again",
       [&] {
         s.setInt("coins", 10);
         s.setFloat("volume", 0.8f);
         s.setString("name", "ace");
       }},
  };
  RawDb watcher(dbFile());
  const fs::path wal = plus(dbFile(), "-wal");
  for (const auto& [name, frame] : frames) {
    SCOPED_TRACE(name);
    const int64_t version = watcher.integer("PRAGMA data_version");
    const uintmax_t walSize = sizeOr0(wal);
    for (int i = 0; i < 3; ++i) {
      frame();
      // Checked before the commit: setting a value equal to the current one must not even mark the
      // store as changed.
      EXPECT_FALSE(s.dirty());
      s.commitFrame();
    }
    EXPECT_EQ(watcher.integer("PRAGMA data_version"), version);
    // The file size alone would miss a commit that reuses space already in the WAL, which is why
    // the version is checked as well.
    EXPECT_EQ(sizeOr0(wal), walSize);
  }
  // The watcher does see a real change, so the silence above means something.
  const int64_t version = watcher.integer("PRAGMA data_version");
  s.setInt("coins", 11);
  EXPECT_TRUE(s.dirty());
  s.commitFrame();
  EXPECT_FALSE(s.dirty());
  EXPECT_NE(watcher.integer("PRAGMA data_version"), version);
}

TEST_F(SettingsStoreTest, DeleteAllThenWritesInOneFrame) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.setString("c", "x");
  s.commitFrame();

  // This write belongs to the same frame as the wipe and comes before it, so it must vanish too.
  // The dump after reopening would show it as a third key.
  s.setInt("written.before.wipe", 9);
  s.deleteAll();
  s.setInt("a", 5);
  s.setString("d", "new");
  EXPECT_FALSE(s.hasKey("b"));
  EXPECT_EQ(s.getInt("a"), 5);
  s.commitFrame();
  s.close();

  ASSERT_TRUE(s.open(dataDir_, sink()));
  const auto all = s.entries();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], (std::pair<std::string, Value>{"a", int32_t{5}}));
  EXPECT_EQ(all[1], (std::pair<std::string, Value>{"d", std::string("new")}));
}

TEST_F(SettingsStoreTest, AddIntSaturatingClampsAtTheLimits) {
  struct Case {
    const char* name;
    // Empty means that the key is never set, which differs from a stored zero.
    std::optional<Value> start;
    int64_t delta;
    int32_t expected;
  };
  // The huge deltas rule out adding first and clamping afterwards: INT32_MAX + INT64_MAX overflows
  // even 64 bits. INT32_MIN + INT64_MAX still fits, as 9223372034707292159, and clamps to
  // INT32_MAX.
  const Case cases[] = {
      {"max plus one", int32_t{INT32_MAX}, 1, INT32_MAX},
      {"max plus huge", int32_t{INT32_MAX}, INT64_MAX, INT32_MAX},
      {"min minus one", int32_t{INT32_MIN}, -1, INT32_MIN},
      {"min minus huge", int32_t{INT32_MIN}, INT64_MIN, INT32_MIN},
      {"max minus one", int32_t{INT32_MAX}, -1, INT32_MAX - 1},
      {"min plus huge", int32_t{INT32_MIN}, INT64_MAX, INT32_MAX},
      {"ordinary spend", int32_t{100}, -30, 70},
      {"absent counts as zero", std::nullopt, -5, -5},
      {"a float key counts as zero", 2.5f, 3, 3},
  };
  SettingsStore s;
  s.openInMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.deleteAll();
    if (c.start && c.start->index() == 0) s.setInt("coins", std::get<int32_t>(*c.start));
    if (c.start && c.start->index() == 1) s.setFloat("coins", std::get<float>(*c.start));
    s.addIntSaturating("coins", c.delta);
    // The fallback of 42 is no case's expected result, so an add that left the key absent would
    // show.
    EXPECT_EQ(s.getInt("coins", 42), c.expected);
  }
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefused) {
  const std::pair<const char*, float> cases[] = {{"nan", std::numeric_limits<float>::quiet_NaN()},
                                                 {"+inf", std::numeric_limits<float>::infinity()},
                                                 {"-inf", -std::numeric_limits<float>::infinity()}};
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setFloat("sensitivity", 1.5f);
  s.commitFrame();
  for (const auto& [name, v] : cases) {
    SCOPED_TRACE(name);
    s.setFloat("sensitivity", v);
    s.setFloat("fresh", v);
    EXPECT_FALSE(s.dirty()) << "a refused write must not leave the store retrying forever";
    EXPECT_EQ(s.getFloat("sensitivity"), 1.5f);
    EXPECT_FALSE(s.hasKey("fresh"));
  }
  // Six writes were refused, three values on two keys, yet they share a single line.
  EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(SettingsStoreTest, WithoutAnyUsableFolderSettingsLiveInMemory) {
  // A plain file where a parent folder should be makes creating the data folder fail for root as
  // well, which file modes would not do.
  test::writeBytes(root_ / "not-a-folder", "x");
  SettingsStore s;
  EXPECT_FALSE(s.open(root_ / "not-a-folder" / "data", sink()));
  EXPECT_EQ(logs_.size(), 1u);
  s.setInt("coins", 5);
  s.commitFrame();
  s.flush();
  EXPECT_FALSE(s.dirty()) << "a store that cannot save must not retry forever";
  EXPECT_FALSE(s.saved());
  EXPECT_EQ(s.getInt("coins"), 5);
}

// Fails every file write past `bytes` while alive (as a full disk would).
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ kills the process. Ignored, it lets the oversized write return an error
    // that the store can handle, so this must come before the limit is lowered.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved_;
    // Only the soft limit changes; with the hard limit left alone, the destructor can raise it
    // again without privileges. The limit applies to the whole process, not just to the store's
    // files.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler does, so no write can meet the low limit while
    // the signal is deadly again.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(SettingsStoreTest, DiskFailureKeepsChangesAndRetries) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.commitFrame();

  // The failing frame wipes and rewrites: on disk it must be all or nothing.
  const std::string big(256 * 1024, 'x');
  // The 256 KiB text can't fit in a file capped at 64 KiB, so this frame is bound to fail, and the
  // wipe has to fail along with it.
  s.deleteAll();
  s.setInt("a", 5);
  s.setString("big", big);
  bool dirtyWhileFailing = false;
  {
    FileSizeLimit full(64 * 1024);  // nothing below is allowed to print or assert
    s.commitFrame();
    // The second failing commit is what gives the later check for a single log line its meaning.
    s.commitFrame();
    dirtyWhileFailing = s.dirty();
  }
  EXPECT_TRUE(dirtyWhileFailing);
  EXPECT_FALSE(s.saved());
  EXPECT_EQ(s.getInt("a"), 5);
  EXPECT_EQ(s.getString("big"), big);
  ASSERT_EQ(logs_.size(), 1u) << "one line per run of failures, not per frame";
  // The player hears of it once, as a full disk, while play goes on.
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_EQ(s.problems()[0].cause, eng::SaveProblem::Cause::DiskFull);
  EXPECT_FALSE(s.problems()[0].saving);
  {
    RawDb raw(dbFile());
    // The old b is still there and a is still 1, so neither the wipe nor the new values reached
    // the disk by themselves.
    EXPECT_EQ(raw.text("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM prefs ORDER BY key)"), "a=1,b=2");
  }

  s.commitFrame();  // the disk is back
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(s.saved());
  EXPECT_EQ(logs_.size(), 2u);
  s.close();
  ASSERT_TRUE(s.open(dataDir_, sink()));
  EXPECT_EQ(s.getInt("a"), 5);
  EXPECT_FALSE(s.hasKey("b"));
  EXPECT_EQ(s.getString("big"), big);
}

TEST_F(SettingsStoreTest, KilledMidSessionLeavesACommittedFrame) {
  std::mt19937 rng(42);
  int lastAcked = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must never return into the test framework: it loops until it is killed, or leaves
    // through _exit when the pipe fails.
    if (pid == 0) {
      close(fds[0]);
      SettingsStore s;
      s.open(dataDir_, nullptr);
      for (int frame = s.getInt("frame") + 1;; ++frame) {
        s.setInt("frame", frame);
        s.setString("label", "frame " + std::to_string(frame));
        s.setFloat("half", static_cast<float>(frame) * 0.5f);
        // Added to rather than set, so it equals the frame number only if every frame since the
        // first round was applied exactly once.
        s.addIntSaturating("coins", 1);
        s.commitFrame();
        // The number is sent after commitFrame returns, so whatever the parent reads counts as
        // acknowledged.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
      }
    }
    // While the parent kept its own write end open, the draining loop after the kill would never
    // reach end of file.
    close(fds[1]);
    int frame = 0;
    // Waits for about 300 commits beyond the previous round, so the kill lands in a busy session
    // rather than during start-up.
    while (frame < lastAcked + 300 && read(fds[0], &frame, sizeof frame) == sizeof frame) {
    }
    // A delay of 0 to 2999 microseconds moves the kill to different points of a commit from round
    // to round.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died on its own";
    // Collects the acknowledgements sent between the last read and the kill. At end of file read
    // leaves frame untouched, so it keeps the last number received.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) {
    }
    close(fds[0]);
    lastAcked = frame;

    EXPECT_EQ(RawDb(dbFile()).text("PRAGMA quick_check"), "ok");
    SettingsStore s;
    ASSERT_TRUE(s.open(dataDir_, sink()));
    const int saved = s.getInt("frame");
    // The frame being committed at the kill may or may not have landed; every
    // acknowledged one has, and all keys agree on which frame it was.
    EXPECT_GE(saved, lastAcked);
    // One more is the most there can be, since the child starts no new frame before it has written
    // the number of the one just committed.
    EXPECT_LE(saved, lastAcked + 1);
    EXPECT_EQ(s.getString("label"), "frame " + std::to_string(saved));
    EXPECT_EQ(s.getFloat("half"), static_cast<float>(saved) * 0.5f);
    EXPECT_EQ(s.getInt("coins"), saved);
    lastAcked = saved;
  }
  EXPECT_TRUE(logs_.empty()) << logged();
}

// Someone else's commit holds the write lock for a moment: a frame retries without a word, and
// the last commit at close waits it out instead of dropping what the player did last.
TEST_F(SettingsStoreTest, AMomentaryLockCostsARetryNotALineOrTheLastChange) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  s.setInt("coins", 1);
  s.commitFrame();

  {
    RawDb other(dbFile());
    // BEGIN IMMEDIATE takes the write lock at once, without needing a change to write.
    other.exec("BEGIN IMMEDIATE");
    s.setInt("coins", 2);
    for (int frame = 0; frame < 3; ++frame) s.commitFrame();
    EXPECT_TRUE(s.dirty());
    other.exec("COMMIT");
  }
  s.commitFrame();
  EXPECT_FALSE(s.dirty());

  RawDb other(dbFile());
  other.exec("BEGIN IMMEDIATE");
  // From here until the join only this thread uses the other connection. The join also has to come
  // before the connection goes out of scope.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.exec("COMMIT");
  });
  s.setInt("coins", 3);
  s.close();
  releaser.join();
  EXPECT_EQ(RawDb(dbFile()).integer("SELECT value FROM prefs WHERE key = 'coins'"), 3);
  EXPECT_TRUE(logs_.empty()) << logged();
}

TEST_F(SettingsStoreTest, WalStaysBoundedInALongSessionAndFlushEmptiesIt) {
  SettingsStore s;
  ASSERT_TRUE(s.open(dataDir_, sink()));
  for (int k = 0; k < 200; ++k) s.setString("key" + std::to_string(k), "padding to spread keys over pages");
  s.commitFrame();

  // Bursts of back-to-back commits (worse than any frame rate), each followed
  // by a quiet moment such as a menu. A burst adds ~3 MB of WAL; if nothing
  // folded it back meanwhile, five bursts would leave ~15 MB.
  const fs::path wal = plus(dbFile(), "-wal");
  int frame = 0;
  std::vector<uintmax_t> afterBurst;
  for (int burst = 0; burst < 5; ++burst) {
    for (int i = 0; i < 400; ++i, ++frame) {
      // Touches ten keys far apart, key0, key17 and so on to key153, so that a commit spreads over
      // several pages. The value differs in every frame; a repeated one would write nothing and
      // the WAL would not grow.
      for (int k = 0; k < 10; ++k) s.setInt("key" + std::to_string(k * 17), frame * 10 + k);
      s.commitFrame();
    }
    // Measured before the pause, at the end of the burst. A WAL that has been folded back is
    // written again from its start, so its file stays near the size of the first burst instead of
    // adding to it.
    afterBurst.push_back(sizeOr0(wal));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // Unchecked growth reaches five times the first burst; the bound leaves room for a loaded
  // machine (sanitizers, parallel tests) on which the checkpointer gets fewer quiet moments.
  for (size_t b = 1; b < afterBurst.size(); ++b) {
    SCOPED_TRACE("burst " + std::to_string(b));
    EXPECT_LT(afterBurst[b], afterBurst[0] * 3);
  }

  s.flush();
  EXPECT_EQ(sizeOr0(wal), 0u);
  EXPECT_FALSE(s.dirty());
  s.close();
  ASSERT_TRUE(s.open(dataDir_, sink()));
  // The bursts make 2000 frames, numbered from 0, and key17 is written with k = 1, so its last
  // value is 1999 * 10 + 1 = 19991.
  EXPECT_EQ(s.getInt("key17"), (frame - 1) * 10 + 1);
  EXPECT_TRUE(logs_.empty()) << logged();
}

}  // namespace
