#pragma once
// The settings store's loader: whatever file lies at DATA_DIR/settings.db (random bytes, a
// database of another shape, rows of any kind and size), opening it never crashes, every value
// read back is one of the promised kinds and ranges, and a store that says it saved keeps what
// the game wrote: closed and opened again, it reads it back.
//
// The input is either the file itself (first byte even) or a description of one: a table shape
// and rows whose key, kind and value are each of any SQLite type and any size.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "fuzz/targets/Bytes.h"

namespace fuzz {

namespace settingsFile {

namespace fs = std::filesystem;

// The shapes a prefs table has been seen in, or could be: ours, ours without its checks, one
// with a column too many or too few, one keyed by rowid, and a view.
inline constexpr const char* kShapes[] = {
    // clang-format off
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value NOT NULL)",
    // clang-format on
    "CREATE TABLE prefs (key, kind, value)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value, extra)",
    "CREATE TABLE prefs (key TEXT, value)",
    "CREATE TABLE prefs (id INTEGER PRIMARY KEY, key TEXT UNIQUE, kind TEXT, value)",
    "CREATE TABLE other (x); CREATE VIEW prefs AS SELECT x AS key, 'int' AS kind, x AS value FROM other",
};

inline void bindAny(sqlite3_stmt* s, int at, Bytes& in) {
  static const char* kKinds[] = {"int", "float", "text"};
  switch (in.choice(7)) {
    case 0:
      sqlite3_bind_int64(s, at, in.number<int64_t>());
      break;
    case 1:
      sqlite3_bind_double(s, at, in.number<double>());
      break;
    case 2:
      sqlite3_bind_null(s, at);
      break;
    case 3: {
      const std::string t = in.text(4096);
      sqlite3_bind_blob(s, at, t.data(), int(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case 4: {
      // Large rows: a short pattern repeated to as much as a megabyte.
      const std::string unit = in.text(16);
      std::string big;
      const size_t times = size_t(in.number<uint16_t>()) * 16;
      for (size_t i = 0; i < times && !unit.empty(); ++i) big += unit;
      sqlite3_bind_text(s, at, big.data(), int(big.size()), SQLITE_TRANSIENT);
      break;
    }
    case 5:
      sqlite3_bind_text(s, at, kKinds[in.choice(3)], -1, SQLITE_STATIC);
      break;
    default: {
      const std::string t = in.text(4096);
      sqlite3_bind_text(s, at, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
  }
}

// Builds a database of the chosen shape with the input's rows; rows the shape refuses are left out.
inline void writeDatabase(const fs::path& file, Bytes& in) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  const char* shape = kShapes[in.choice(std::size(kShapes))];
  sqlite3_exec(db, in.byte() & 1 ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, shape, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  const bool twoColumns = std::string_view(shape).find("(key TEXT, value)") != std::string_view::npos;
  const bool view = std::string_view(shape).find("VIEW") != std::string_view::npos;
  const char* sql = view         ? "INSERT INTO other VALUES (?1)"
                    : twoColumns ? "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
                                 : "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
  sqlite3_prepare_v2(db, sql, -1, &insert, nullptr);
  const int columns = view ? 1 : twoColumns ? 2 : 3;
  for (int row = 0; insert && row < 64 && !in.empty(); ++row) {
    for (int c = 1; c <= columns; ++c) bindAny(insert, c, in);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

inline void checkValues(const eng::SettingsStore& store) {
  std::string last;
  bool first = true;
  for (const auto& [key, value] : store.entries()) {
    require(first || key > last, "entries out of order or repeated");
    first = false;
    last = key;
    if (const float* f = std::get_if<float>(&value))
      require(std::isfinite(*f), "a float setting that is no number: " + key);
    require(store.hasKey(key), "an entry the store does not have");
  }
}

}  // namespace settingsFile

inline int settingsFileLoad(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  using namespace settingsFile;
  // One folder per process, in memory where the system has it (the store syncs the file at every
  // close, and a disk's sync costs more than everything else the input does); it goes at exit.
  struct Folder {
    fs::path path;
    Folder() {
      std::error_code ec;
      const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
      path = base / ("tamblor-fuzz-store-" + std::to_string(getpid()));
      fs::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Folder folder;
  const fs::path& dir = folder.path;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = dir / "settings.db";

  Bytes in(data, size);
  if (in.byte() % 2 == 0) {
    const std::string_view raw = in.rest();
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  } else {
    writeDatabase(file, in);
  }

  // What the game writes over it: a setting of each kind, one of them long.
  const std::string longText(size_t(in.number<uint16_t>() % 20000), 'x');
  {
    eng::SettingsStore store;
    store.open(dir, [](const std::string&) {});
    checkValues(store);
    store.setInt("coins", 12345);
    store.setFloat("volume", 0.5f);
    store.setString("note", longText);
    store.addIntSaturating("coins", INT64_MAX);
    require(store.getInt("coins") == INT32_MAX, "a saturating addition that wrapped");
    store.commitFrame();
    store.flush();
    if (!store.saved()) return 0;  // the file could not take it, and the store said so
  }
  eng::SettingsStore again;
  again.open(dir, [](const std::string&) {});
  checkValues(again);
  require(again.getInt("coins") == INT32_MAX && again.getFloat("volume") == 0.5f && again.getString("note") == longText,
          "a store that said it saved lost what was written");
  return 0;
}

}  // namespace fuzz
