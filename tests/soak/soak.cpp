// The whole game in one process for a long time: the bot plays main-game levels (bosses
// included), then the free-knife run, through the real scenes and the reloads between levels.
// After every reload it prints the counts the engine keeps per scene and checks that none of
// them grows from one visit of a level to the next, and every frame it checks what the player
// owns and what the store holds. The first fault found ends the soak with status 1 and a line
// saying what it was.
//
// Late levels take far longer than early ones (from level 11 on a level needs ever more jugs),
// so the soak keeps the stored "Level" within 1..C (--cycle, 10 unless told): when a level is won
// and "Level" passes C it starts again from 1. Every level then comes round again and again,
// bosses on every even one, and any growth between two visits of one level is a leak rather than
// a longer level. The short soak of the test command plays level 1 only (--cycle 1), the quickest
// to come round again.
//
//   soak [--main-levels N] [--run-levels N] [--cycle C] [--seed S] [--data-dir DIR]
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/Bot.h"
#include "app/RunBot.h"
#include "app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/scene/Operation.h"
#include "game/play/PlayerCollision.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

// The store holds a fixed set of keys; a row count far past it, or a file that keeps swelling,
// is something writing keys it should not.
constexpr int64_t kMaxRows = 400;
constexpr uintmax_t kMaxStoreBytes = 4u << 20;
// What a currency may gain in one frame: a reward, a wheel prize, a bought pack. More is a wrap.
constexpr int64_t kMaxGainPerFrame = 1'000'000;
constexpr double kFrameSeconds = app::kFrameSeconds;

struct Options {
  int mainLevels = 100;
  int runLevels = 20;
  int cycle = 10;
  uint64_t seed = 14;
  fs::path dataDir;
};

struct Counts {
  size_t objects = 0, components = 0, bodies = 0, calls = 0, realtimeCalls = 0, routines = 0;
  int64_t rows = 0;
  uintmax_t storeBytes = 0;
  // "path Type.operation" of the pending delayed calls, with how many components have one: what
  // a leak report names.
  std::map<std::string, int> invoking;
};

// Templates included: a call can be pending on a component that no scene walk visits.
void collectInvoking(const eng::Engine& e, const eng::Object& o, std::map<std::string, int>& out) {
  for (const eng::Component* c : o.components()) {
    if (!e.scheduler.isInvoking(*c)) continue;
    const std::string where = (o.isTemplate() ? "template " : "") + o.path() + " " + std::string(c->typeName()) + ".";
    bool named = false;
    for (const eng::Operation& op : c->operations())
      if (e.scheduler.isInvoking(*c, op.name)) {
        ++out[where + std::string(op.name)];
        named = true;
      }
    if (!named) ++out[where + "?"];
  }
  for (const eng::Object* child : o.children()) collectInvoking(e, *child, out);
}

std::map<std::string, int> invokingNow(const eng::Engine& e) {
  std::map<std::string, int> out;
  for (const eng::Object* root : e.world.roots()) collectInvoking(e, *root, out);
  return out;
}

std::string joined(const std::map<std::string, int>& names) {
  std::string s;
  for (const auto& [n, count] : names) s += (s.empty() ? "" : ", ") + n + (count > 1 ? " x" + std::to_string(count) : "");
  return s.empty() ? "none" : s;
}

Counts countNow(const eng::Engine& e, const fs::path& dataDir) {
  Counts c;
  c.objects = e.world.objectCount();
  c.components = e.world.componentCount();
  c.bodies = e.physics.bodyCount();
  c.calls = e.scheduler.pendingCallsOfLiveOwners();
  c.realtimeCalls = e.scheduler.pendingRealtimeCalls();
  c.routines = e.scheduler.runningRoutines();
  c.invoking = invokingNow(e);
  std::error_code ec;
  for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
    const uintmax_t size = fs::file_size(dataDir / name, ec);
    if (!ec) c.storeBytes += size;
  }
  // A reader of its own, beside the game's connection: the file as any later start would see it.
  sqlite3* db = nullptr;
  c.rows = -1;
  if (sqlite3_open_v2((dataDir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Every table's rows, whatever the store calls them: this checks the file, not the code.
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (!tables.empty()) c.rows = 0;
    for (const std::string& t : tables) {
      const std::string sql = "SELECT count(*) FROM \"" + t + "\"";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        c.rows += sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
  }
  sqlite3_close(db);
  return c;
}

std::string describe(const Counts& c) {
  std::ostringstream s;
  s << "objects " << c.objects << " components " << c.components << " bodies " << c.bodies << " calls " << c.calls
    << " realtime " << c.realtimeCalls << " routines " << c.routines << " rows " << c.rows << " store "
    << c.storeBytes << " B";
  return s.str();
}

// The first visit's counts of each level of each scene; a later visit must not pass them. What
// stands on the field at the reload frame (the run's fruit and obstacles of the formation that
// happens to be out) varies from visit to visit by a few objects and bodies, so those counts may
// pass by a little; the scheduled calls and routines may not pass at all. A leak of even one
// object per reload passes the allowance within a few visits of a level, as each level comes
// round only after the whole cycle.
// A scene entered from another is a visit of its own kind: it may open on a menu where a reload
// goes straight into play.
class LeakWatch {
public:
  std::optional<std::string> check(int scene, int level, bool entered, const Counts& now) {
    const auto [it, first] = first_.try_emplace({scene, level, entered}, now);
    if (first) return std::nullopt;
    const Counts& was = it->second;
    struct Item {
      const char* what;
      size_t before, after, allowed;
    };
    auto share = [](size_t n) { return n / 50 + 2; };
    const Item items[] = {{"objects", was.objects, now.objects, share(was.objects)},
                          {"components", was.components, now.components, share(was.components)},
                          {"bodies", was.bodies, now.bodies, 8},
                          {"calls", was.calls, now.calls, 0},
                          {"realtime calls", was.realtimeCalls, now.realtimeCalls, 0},
                          {"routines", was.routines, now.routines, 0}};
    for (const Item& i : items)
      if (i.after > i.before + i.allowed)
        return std::string(i.what) + " grew from " + std::to_string(i.before) + " to " + std::to_string(i.after) +
               " (" + std::to_string(i.allowed) + " allowed) since the first " + (entered ? "entry into" : "reload of") +
               " scene " + std::to_string(scene) + " level " + std::to_string(level) +
               "; calls pending then: " + joined(was.invoking) + "; now: " + joined(now.invoking);
    return std::nullopt;
  }

private:
  std::map<std::tuple<int, int, bool>, Counts> first_;
};

struct Violation {
  std::string what;
};

class Soak {
public:
  explicit Soak(Options o) : o_(std::move(o)) {}

  int run() {
    const auto started = std::chrono::steady_clock::now();
    std::cout << "soak: " << o_.mainLevels << " main-game levels, then " << o_.runLevels
              << " run levels, in one process; seed " << o_.seed << ", store in " << o_.dataDir.string() << "\n"
              << "soak: the stored \"Level\" is kept within 1.." << o_.cycle << " (after level " << o_.cycle
              << " comes level 1 again)" << (o_.cycle >= 2 ? ", so bosses come every even level" : ", so no boss comes")
              << "\n";
    int status = 0;
    try {
      eng::Engine engine;
      setUp(engine);
      play(engine, 0, o_.mainLevels);
      engine.settings.setInt("Level", 1);
      engine.scenes.load(1);
      play(engine, 1, o_.runLevels);
      engine.settings.flush();
      checkStore(countNow(engine, o_.dataDir));
      std::cout << "soak: last counts: " << describe(countNow(engine, o_.dataDir)) << "\n";
    } catch (const Violation& v) {
      std::cout << "soak: FAILED at reload " << reloads_ << ": " << v.what << "\n";
      status = 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "soak: " << (status ? "failed" : "passed") << " after " << mainPlayed_ << " main-game and "
              << runPlayed_ << " run levels, " << reloads_ << " reloads, " << frames_ << " frames, " << seconds
              << " s of wall time\n";
    return status;
  }

private:
  void setUp(eng::Engine& engine) {
    engine.random.reseed(o_.seed);
    scenes::registerScenes(engine);
    // Told from inside the store: kept, and failed on after the frame.
    engine.settings.onProblem([this](const eng::SaveProblem& p) { storeProblems_.push_back(p.detail); });
    if (!engine.settings.open(o_.dataDir, [](const std::string&) {}))
      throw Violation{"cannot open the store in " + o_.dataDir.string()};
    engine.scenes.loadNow(0);
    loads_ = engine.scenes.loadCount();
    std::cout << "soak: first counts: scene 0 level " << engine.settings.getInt("Level", 1) << ": "
              << describe(countNow(engine, o_.dataDir)) << "\n";
  }

  // Frames with the bot at the controls until it has played `levels` levels of `scene`.
  void play(eng::Engine& engine, int scene, int levels) {
    app::BotStep bot;
    std::ostringstream said;
    size_t read = 0;
    int played = 0;
    for (;;) {
      keepLevelInCycle(engine);
      eng::FrameInput in;
      in.dt = kFrameSeconds;
      if (!bot && engine.scenes.activeIndex() == scene)
        bot = scene == 1 ? app::makeRunBot(engine, levels, said) : app::makeBot(engine, levels, said);
      const bool more = !bot || bot(engine, in);
      played += readBotLines(said, read, scene);
      if (!more) break;
      engine.tick(in);
      ++frames_;
      checkFrame(engine);
      if (engine.scenes.loadCount() != loads_) {
        loads_ = engine.scenes.loadCount();
        afterReload(engine);
      }
    }
    if (played < levels)
      throw Violation{"the bot stopped after " + std::to_string(played) + " of " + std::to_string(levels) +
                      " levels of scene " + std::to_string(scene)};
  }

  // Echoes the bot's summary lines, counts the levels played and fails on a level it could not end.
  int readBotLines(std::ostringstream& said, size_t& read, int scene) {
    const std::string all = said.str();
    int played = 0;
    size_t end;
    while ((end = all.find('\n', read)) != std::string::npos) {
      const std::string line = all.substr(read, end - read);
      read = end + 1;
      // Flushed line by line: a sanitizer that stops the process must find the story so far on screen.
      std::cout << (scene == 1 ? "run  " : "main ") << line << std::endl;
      if (line.find(" unfinished ") != std::string::npos) throw Violation{"the bot could not go on: " + line};
      if (line.find(" completed ") != std::string::npos || line.find(" failed ") != std::string::npos) {
        ++played;
        ++(scene == 1 ? runPlayed_ : mainPlayed_);
      }
    }
    return played;
  }

  void keepLevelInCycle(eng::Engine& engine) {
    const int level = engine.settings.getInt("Level", 1);
    if (level > o_.cycle) engine.settings.setInt("Level", (level - 1) % o_.cycle + 1);
  }

  void afterReload(eng::Engine& engine) {
    ++reloads_;
    const int scene = engine.scenes.activeIndex();
    const bool entered = scene != lastScene_;
    lastScene_ = scene;
    const int level = engine.settings.getInt("Level", 1);
    const Counts c = countNow(engine, o_.dataDir);
    std::cout << "reload " << reloads_ << " scene " << scene << (entered ? " (entered)" : "") << " level " << level
              << ": " << describe(c) << std::endl;
    if (auto leak = leaks_.check(scene, level, entered, c)) throw Violation{*leak};
    checkStore(c);
  }

  void checkStore(const Counts& c) {
    if (c.rows < 0) throw Violation{"the store's file cannot be read back"};
    if (c.rows > kMaxRows) throw Violation{"the store holds " + std::to_string(c.rows) + " rows"};
    if (c.storeBytes > kMaxStoreBytes)
      throw Violation{"the store's files take " + std::to_string(c.storeBytes) + " bytes"};
  }

  void checkFrame(eng::Engine& engine) {
    if (!storeProblems_.empty()) throw Violation{"the store failed: " + storeProblems_.front()};
    for (const char* key : {"coins", "diamonds", "jugFilled", "totalJugs"}) {
      const int64_t now = engine.settings.getInt(key);
      int64_t& was = currencies_[key];
      if (now < 0) throw Violation{std::string("\"") + key + "\" is negative: " + std::to_string(now)};
      if (now - was > kMaxGainPerFrame)
        throw Violation{std::string("\"") + key + "\" jumped from " + std::to_string(was) + " to " +
                        std::to_string(now) + " in one frame"};
      was = now;
    }
    if (const auto* knife = engine.world.findOfType<game::PlayerCollision>()) {
      const float health = knife->playerHealth;
      if (health < 0 || std::fmod(health, 20.f) != 0.f)
        throw Violation{"the knife's health is " + std::to_string(health) + ", not a multiple of 20"};
    }
  }

  Options o_;
  LeakWatch leaks_;
  std::map<std::string, int64_t> currencies_;
  std::vector<std::string> storeProblems_;
  int loads_ = 0;
  int lastScene_ = 0;
  int reloads_ = 0;
  int mainPlayed_ = 0;
  int runPlayed_ = 0;
  uint64_t frames_ = 0;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string v = argv[++i];
    try {
      if (a == "--main-levels") o.mainLevels = std::stoi(v);
      else if (a == "--run-levels") o.runLevels = std::stoi(v);
      else if (a == "--cycle") o.cycle = std::stoi(v);
      else if (a == "--seed") o.seed = std::stoull(v);
      else if (a == "--data-dir") o.dataDir = v;
      else return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (o.mainLevels < 0 || o.runLevels < 0 || o.cycle < 1) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> o = parse(argc, argv);
  if (!o) {
    std::cerr << "usage: soak [--main-levels N] [--run-levels N] [--cycle C] [--seed S] [--data-dir DIR]\n";
    return 2;
  }
  std::error_code ec;
  // A fresh store every time; a folder given is never emptied, so it must hold no store yet.
  const bool ownDir = o->dataDir.empty();
  if (ownDir) {
    o->dataDir = fs::temp_directory_path(ec) / ("tamblor-soak-" + std::to_string(getpid()));
    fs::remove_all(o->dataDir, ec);
  } else if (fs::exists(o->dataDir / "settings.db", ec)) {
    std::cerr << "soak: " << o->dataDir.string() << " already holds a store; give an empty folder\n";
    return 2;
  }
  fs::create_directories(o->dataDir, ec);
  const int status = Soak(*o).run();
  if (ownDir && status == 0) fs::remove_all(o->dataDir, ec);
  return status;
}
