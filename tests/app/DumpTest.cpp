/*
 * Checks the JSON snapshot of a running engine: first what it contains, then how it reaches the
 * disk. The content tests set up a small scene or some settings, run at least one frame and read
 * the value makeDump returns. The file tests call writeDump on targets of different kinds and,
 * where the write should succeed, compare the parsed text with a second makeDump, which matches
 * because no frame runs between the two. The engine and its world come from the shared fixture,
 * and the file tests add a temporary folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "app/Dump.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

// Empty component types whose only use is to have their type names turn up in an object's
// component list.
struct Marker : eng::ComponentOf<Marker> {};
struct Spinner : eng::ComponentOf<Spinner> {
  void update() override {}
};

struct DumpTest : test::EngineFixture {};

TEST_F(DumpTest, ObjectsArePathsFromTheRootWithBothActiveFlags) {
  auto& hud = world().create("Hud");
  // Positions in the dump are world positions. Panel is at {1, 2, 3} inside Hud at {10, 20, 0}, so
  // it is listed at {11, 22, 3}; Score has no offset of its own and shows the same.
  hud.transform.setLocalPosition({10, 20, 0});
  auto& panel = world().create("Panel", &hud);
  panel.transform.setLocalPosition({1, 2, 3});
  panel.setTag("Finish");
  auto& score = world().create("Score", &panel);
  score.add<Marker>();
  score.add<Spinner>();
  world().create("Ground");
  // A template carrying a component, which must not appear among the objects; the count check
  // below would catch it as a fifth entry.
  world().createTemplate("Fruit").add<Marker>();
  // Switching off Panel alone separates the two flags: Panel loses both, while Score keeps
  // activeSelf true and has active false because of its parent.
  panel.setActive(false);
  frame();

  const app::Json dump = app::makeDump(engine);
  const app::Json& objects = dump["objects"];
  struct Row {
    const char* path;
    const char* name;
    const char* tag;
    bool active, activeSelf;
    std::vector<float> position;
    std::vector<std::string> components;
  };
  const Row rows[] = {
      {"Hud", "Hud", "Untagged", true, true, {10, 20, 0}, {}},
      {"Hud/Panel", "Panel", "Finish", false, false, {11, 22, 3}, {}},
      {"Hud/Panel/Score", "Score", "Untagged", false, true, {11, 22, 3}, {"Marker", "Spinner"}},
      {"Ground", "Ground", "Untagged", true, true, {0, 0, 0}, {}},
  };
  // Fatal, because the loop below indexes objects by the row number and a shorter list would be
  // read past its end.
  ASSERT_EQ(objects.size(), std::size(rows)) << "depth first, templates left out:\n" << objects.dump(1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.path);
    const app::Json& o = objects[i];
    EXPECT_EQ(o["path"], row.path);
    EXPECT_EQ(o["name"], row.name);
    EXPECT_EQ(o["tag"], row.tag);
    EXPECT_EQ(o["active"], row.active);
    EXPECT_EQ(o["activeSelf"], row.activeSelf);
    EXPECT_EQ(o["position"].get<std::vector<float>>(), row.position);
    EXPECT_EQ(o["components"].get<std::vector<std::string>>(), row.components);
    EXPECT_FALSE(o.contains("text") || o.contains("fill") || o.contains("interactable")) << "not widgets";
  }
}

TEST_F(DumpTest, TopLevelKeysInOrderAndPrefsKeepTheirKind) {
  engine.settings.setInt("coins", 250);
  // 0.1 has no exact binary form, so this value shows whether floats are written in their short
  // form.
  engine.settings.setFloat("music", 0.1f);
  engine.settings.setString("name", "Ada");
  engine.time.setTimeScale(0.5);
  engine.audio.volume = 0.3f;
  // Three frames of 1/60 s make 0.05 s of unscaled time; at a time scale of 0.5 the game clock
  // moves half as far, 0.025 s.
  frames(3);

  const app::Json dump = app::makeDump(engine);
  std::vector<std::string> keys;
  // Iteration has to follow the order of writing. The expected list is not alphabetical, so a JSON
  // type that sorts its keys would fail here.
  for (const auto& [key, value] : dump.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "unscaledTime", "timeScale", "volume", "scene", "prefs",
                                            "objects"}));
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_DOUBLE_EQ(dump["unscaledTime"].get<double>(), 3.0 / 60);
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 1.5 / 60);
  EXPECT_EQ(dump["timeScale"], 0.5);
  // The text is compared and not the number: 0.3f widened to a double would print as
  // 0.30000001192092896.
  EXPECT_EQ(dump["volume"].dump(), "0.3") << "floats as they were written, without binary noise";
  // Comparing the text also pins the kinds: the integer has no decimal point and the string keeps
  // its quotes.
  EXPECT_EQ(dump["prefs"].dump(), R"({"coins":250,"music":0.1,"name":"Ada"})");
  EXPECT_TRUE(dump["objects"].is_array());
}

TEST_F(DumpTest, WidgetsAddTheirTextFillAndInteractable) {
  auto& canvas = world().create("Canvas");
  canvas.add<eng::Canvas>();
  auto& score = world().create("Score", &canvas);
  score.add<eng::Label>().text = "120";
  auto& health = world().create("Health", &canvas);
  auto& bar = health.add<eng::Image>();
  // A fill method is what earns an image its "fill" key. The Image on Next below has none set, and
  // its row expects only "interactable".
  bar.fillMethod = eng::FillMethod::Horizontal;
  bar.setFillAmount(0.75f);
  auto& next = world().create("Next", &canvas);
  next.add<eng::Image>();
  next.add<eng::Button>().interactable = false;
  frame();

  const app::Json dump = app::makeDump(engine);
  struct Row {
    const char* path;
    app::Json expected;  // only the widget keys; absent ones must be absent
  };
  const Row rows[] = {
      {"Canvas", app::Json::object()},
      {"Canvas/Score", {{"text", "120"}}},
      {"Canvas/Health", {{"fill", 0.75}}},
      {"Canvas/Next", {{"interactable", false}}},
  };
  ASSERT_EQ(dump["objects"].size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].path);
    const app::Json& o = dump["objects"][i];
    EXPECT_EQ(o["path"], rows[i].path);
    // Gathers just the widget keys the object really has, so one comparison catches a wrong value,
    // a missing key and a key that should not be there.
    app::Json widget = app::Json::object();
    for (const char* key : {"text", "fill", "interactable"})
      if (o.contains(key)) widget[key] = o[key];
    EXPECT_EQ(widget, rows[i].expected);
  }
}

}  // namespace

namespace {

// Puts a turned, scaled, tinted child with two colliders and an animator under a plain parent,
// then checks that the child's entry shows these parts and that the parent's has no keys for parts
// it lacks.
TEST_F(DumpTest, ObjectsShowTheirTurnScalePictureCollidersAndAnimator) {
  auto& boss = world().create("Boss");
  boss.transform.setLocalScale({2, 2, 1});
  auto& body = world().create("Body", &boss);
  body.transform.setLocalAngleZ(30.f);
  // The scales multiply down the hierarchy: {2, 2, 1} times {1, 0.5, 1} gives the {2, 1, 1}
  // expected below.
  body.transform.setLocalScale({1, 0.5f, 1});
  auto& look = body.add<eng::SpriteRenderer>();
  look.sprite = "boss_0";
  look.color = {1, 0.5f, 0.25f, 1};
  body.add<eng::CircleCollider2D>();
  auto& sensor = body.add<eng::BoxCollider2D>();
  sensor.setIsTrigger(true);
  // A collider that is switched off must still be listed, with enabled false, so a reader of the
  // dump can see why nothing touches it.
  sensor.setEnabled(false);
  auto controller = std::make_shared<eng::AnimatorController>();
  // One parameter of each value kind and two triggers. Rage and Lives are not set later, so the
  // 0.5 and 3 in the dump are the defaults given here.
  controller->parameters = {{"Hit", eng::AnimParamType::Bool},
                            {"Rage", eng::AnimParamType::Float, 0.5f},
                            {"Lives", eng::AnimParamType::Int, 3},
                            {"Shoot", eng::AnimParamType::Trigger},
                            {"Death", eng::AnimParamType::Trigger}};
  controller->states.push_back(eng::AnimState("Idle", 1, true));
  auto& anim = body.add<eng::Animator>();
  anim.controller = controller;
  anim.speed = 0.25f;
  frame();
  // These are set after the frame, and no frame follows before the dump, so the trigger is still
  // waiting when the dump is made.
  anim.setBool("Hit", true);
  anim.setTrigger("Shoot");

  const app::Json dump = app::makeDump(engine);
  // Boss is entry 0 and its child comes right after it.
  const app::Json& b = dump["objects"][1];
  ASSERT_EQ(b["path"], "Boss/Body");
  EXPECT_NEAR(b["rotation"].get<double>(), 30.0, 1e-4) << "degrees about z";
  EXPECT_EQ(b["scale"].get<std::vector<float>>(), (std::vector<float>{2, 1, 1})) << "the scale it is drawn at";
  EXPECT_EQ(b["sprite"], "boss_0");
  EXPECT_EQ(b["tint"].get<std::vector<float>>(), (std::vector<float>{1, 0.5f, 0.25f, 1}));
  ASSERT_EQ(b["colliders"].size(), 2u);
  EXPECT_EQ(b["colliders"][0]["type"], "CircleCollider2D");
  EXPECT_EQ(b["colliders"][0]["enabled"], true);
  EXPECT_EQ(b["colliders"][1]["type"], "BoxCollider2D");
  EXPECT_EQ(b["colliders"][1]["enabled"], false);
  EXPECT_EQ(b["colliders"][1]["isTrigger"], true);
  const app::Json& a = b["animator"];
  EXPECT_EQ(a["speed"], 0.25);
  EXPECT_EQ(a["state"], "Idle");
  EXPECT_EQ(a["parameters"]["Hit"], true);
  EXPECT_EQ(a["parameters"]["Lives"], 3);
  EXPECT_EQ(a["parameters"]["Rage"], 0.5);
  EXPECT_FALSE(a["parameters"].contains("Shoot")) << "triggers are listed while they wait, not as values";
  // Death is a trigger as well but was not set, so it must be missing from the list.
  EXPECT_EQ(a["pendingTriggers"].get<std::vector<std::string>>(), std::vector<std::string>{"Shoot"});
  const app::Json& root = dump["objects"][0];
  EXPECT_EQ(root["rotation"], 0.0);
  EXPECT_FALSE(root.contains("sprite") || root.contains("colliders") || root.contains("animator"))
      << "only what an object has";
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, which then fails the caller's comparison
// with the expected text.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream is a temporary, so the text is written out and the file
// closed when the statement ends.
void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A folder of its own per test, with the dump's target named "dump.json" in it.
struct DumpFile : test::EngineFixture {
  fs::path dir;
  fs::path target;

  DumpFile() {
    std::string pattern = (fs::temp_directory_path() / "tamblor-dump-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    target = dir / "dump.json";
    // Gives the dump a recognisable setting, and the frame after it moves the clock off zero.
    engine.settings.setInt("coins", 7);
    frame();
  }
  ~DumpFile() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // What the run would have written, parsed back, so a check can hold a file's text against it.
  app::Json expected() const { return app::makeDump(engine); }
};

// Runs writeDump against different things already sitting at the target. A plain file is replaced
// by renaming a finished one over it; through a link or into a device the text goes to whatever is
// there, since a rename would put a file in place of the link.
TEST_F(DumpFile, APlainFileIsReplacedWholeAndAnythingElseIsWrittenThrough) {
  struct Row {
    const char* name;
    std::function<void(const fs::path& dir)> before;  // what is on disk when the run ends
    std::function<void(const fs::path& dir, const app::Json& dump)> check;
  };
  const auto holdsDump = [](const fs::path& file, const app::Json& dump) {
    // symlink_status does not follow links, so a link that leads to a good file still fails;
    // callers pass the place where the data should really be.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
    // The last argument turns parse exceptions off, so broken text shows up as a failed comparison
    // and the other rows still run.
    EXPECT_EQ(app::Json::parse(contents(file), nullptr, false), dump) << file;
  };
  const Row rows[] = {
      {"no file yet", [](const fs::path&) {},
       [&](const fs::path& d, const app::Json& dump) { holdsDump(d / "dump.json", dump); }},
      {"an old dump, still open elsewhere under a second name",
       [](const fs::path& d) {
         put(d / "dump.json", "old");
         // Both names refer to the same file on disk. Writing into it in place would change what
         // "reader" shows, while renaming a new file over dump.json leaves "reader" with the old
         // text.
         fs::create_hard_link(d / "dump.json", d / "reader");
       },
       [&](const fs::path& d, const app::Json& dump) {
         holdsDump(d / "dump.json", dump);
         EXPECT_EQ(contents(d / "reader"), "old")
             << "a reader of the old dump keeps all of it: a new file was renamed in";
       }},
      {"a link to a file elsewhere",
       [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         put(d / "elsewhere/real.json", "old");
         // A relative link is resolved from the folder that holds it, here d, and not from the
         // working directory.
         fs::create_symlink("elsewhere/real.json", d / "dump.json");
       },
       [&](const fs::path& d, const app::Json& dump) {
         EXPECT_TRUE(fs::is_symlink(d / "dump.json")) << "the link stays a link";
         holdsDump(d / "elsewhere/real.json", dump);
       }},
      {"a link to a file not made yet",
       [](const fs::path& d) { fs::create_symlink("later.json", d / "dump.json"); },
       [&](const fs::path& d, const app::Json& dump) {
         EXPECT_TRUE(fs::is_symlink(d / "dump.json"));
         holdsDump(d / "later.json", dump);
       }},
      {"a link to /dev/null", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "dump.json"); },
       [](const fs::path& d, const app::Json&) {
         std::error_code ec;
         // With the error code, a path that is no longer a link yields an empty path and a failed
         // check, not an exception.
         EXPECT_EQ(fs::read_symlink(d / "dump.json", ec), "/dev/null") << "the link stays a link";
         EXPECT_TRUE(fs::is_character_file("/dev/null")) << "the system's /dev/null is still a device";
       }},
      {"a link planted under the temporary name",
       [](const fs::path& d) {
         put(d / "victim", "keep");
         // dump.json.tmp is the name the new file has before its rename. Opening it without care
         // for links would write the dump into "victim".
         fs::create_symlink("victim", d / "dump.json.tmp");
       },
       [&](const fs::path& d, const app::Json& dump) {
         holdsDump(d / "dump.json", dump);
         EXPECT_EQ(contents(d / "victim"), "keep") << "the temporary file is made new, never written through";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's place in the table names its folder, "0", "1" and so on, so files left by one row
    // cannot affect the next.
    const fs::path d = dir / std::to_string(&row - rows);
    fs::create_directory(d);
    row.before(d);
    ASSERT_NO_THROW(app::writeDump(engine, (d / "dump.json").string()));
    row.check(d, expected());
    // The link itself is looked at, so a leftover link with no target would be caught too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(d / "dump.json.tmp"))) << "no temporary file is left behind";
  }
}

// A pipe has to be written into directly: renaming a file over it would leave its reader waiting
// for data that does not come.
TEST_F(DumpFile, APipeGetsTheDumpAndStaysAPipe) {
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  // A second name for the pipe lets the test free its reader should the dump go elsewhere.
  fs::create_hard_link(target, dir / "same-pipe");
  std::string read;
  // Opening a pipe blocks until the other end is opened too, so the reader needs a thread of its
  // own. It reads until the writer closes.
  std::thread reader([&] { read = contents(dir / "same-pipe"); });
  EXPECT_NO_THROW(app::writeDump(engine, target.string()));
  // If the dump did not go through the pipe, the reader is still stuck in its open; opening and
  // closing the write end gives it an empty read, so join can return. If the reader has already
  // finished, the non-blocking open fails at once and nothing needs closing.
  if (const int fd = ::open((dir / "same-pipe").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  reader.join();
  EXPECT_EQ(app::Json::parse(read, nullptr, false), expected());
  EXPECT_EQ(fs::status(target).type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(dir / "dump.json.tmp"));
}

TEST_F(DumpFile, WhatCannotBeWrittenIsNamedWithTheReasonAndLeftAsItWas) {
  struct Row {
    const char* name;
    std::string path;
    const char* reason;
  };
  fs::create_directory(dir / "folder");
  put(dir / "plain", "keep");
  // The three reasons are the system's own texts for the failed operation, so the message tells
  // the user which part of the path is at fault.
  const Row rows[] = {
      {"a folder", (dir / "folder").string(), "Is a directory"},
      {"in a folder that does not exist", (dir / "missing/dump.json").string(), "No such file or directory"},
      {"under a plain file", (dir / "plain/dump.json").string(), "Not a directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      app::writeDump(engine, row.path);
      // Reached only when writeDump returns without throwing. It records the failure and lets the
      // remaining rows run.
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      // The full message is compared, with the path as it was passed in and the reason in
      // brackets.
      EXPECT_EQ(std::string(e.what()), "cannot write the dump to " + row.path + " (" + row.reason + ")");
    }
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // The folder must still be empty, so a temporary file left inside it would count as a failure
  // too.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_EQ(contents(dir / "plain"), "keep");
}

}  // namespace
