// The share and rate actions on a bare object: when a share leaves, what it carries, what the
// player is told afterwards, and which links the rate action may open.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "game/share/nativesharing.h"
#include "support/EngineFixture.h"

namespace {

// The test hands this text to the share action and expects it back unchanged in the intent, so
// both sides of the comparison use the one constant.
constexpr const char* kBody = "https://example.test/apps/details?id=com.tamblor.game";

// Presses share from inside a frame, as a button's click does, and looks at what the platform was
// asked for by the late update of that same frame.
struct Presser : eng::ComponentOf<Presser> {
  eng::Ref<game::nativesharing> sharing;
  // Counted down to zero by update, so a number set once gives that many clicks in one frame and
  // none in the frames after it.
  int presses = 0;  // in the next frame
  // The platform's running total as of the latest late update, not a count for one frame. Tests
  // compare it with the total they read before the press.
  size_t sharedByLateUpdate = 0;

  void update() override {
    for (; presses > 0; --presses) sharing->OnAndroidTextSharingClick();
  }
  // Late updates run after the updates of the same frame. If the total has not grown here, the
  // click only queued its share for later in the frame.
  void lateUpdate() override { sharedByLateUpdate = eng::Engine::get().platform.sharedIntents().size(); }
};

struct NativeSharingTest : test::EngineFixture {
  game::nativesharing* sharing = nullptr;
  Presser* presser = nullptr;
  eng::Object* notice = nullptr;
  std::vector<std::string> opened;  // what reached the front end's opener

  // The references are wired between beginBuild and endBuild, so the share action has its notice
  // and label before its first frame.
  void SetUp() override {
    world().beginBuild();
    eng::Object& menu = world().create("Menu");
    sharing = &menu.add<game::nativesharing>();
    sharing->body = kBody;  // the subject keeps its default
    notice = &world().create("copiedNotice", &menu);
    sharing->copiedNotice = *notice;
    sharing->copiedText = notice->add<eng::Label>();
    // Hidden from the start, so a notice found active later was switched on by a share.
    notice->setActive(false);
    presser = &menu.add<Presser>();
    presser->sharing = *sharing;
    world().endBuild();
    // Takes the place of the front end's opener: it records the link and reports success, so no
    // link leaves the test.
    engine.platform.urlOpener = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    frame();
  }

  // The clicks and the shares they lead to fall inside this single frame, so a caller can check
  // the result as soon as it returns.
  void press(int times = 1) {
    presser->presses = times;
    frame();
  }
  const std::string& noticeText() { return sharing->copiedText->text; }
};

TEST_F(NativeSharingTest, EachPressSharesTheTextAtTheEndOfItsFrame) {
  struct Row {
    const char* name;
    int presses;
  };
  const Row rows[] = {{"one press", 1}, {"two presses in one frame: two shares", 2}};
  const eng::ShareIntent expected{"text/plain", "Tamblor", kBody, "Share Via"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The platform's history is not cleared between rows, so counts are relative: the first row
    // goes from 0 to 1, the second from 1 to 3.
    const size_t before = engine.platform.sharedIntents().size();
    press(row.presses);
    EXPECT_EQ(presser->sharedByLateUpdate, before) << "shared before the frame's end";
    const auto& shared = engine.platform.sharedIntents();
    ASSERT_EQ(shared.size(), before + size_t(row.presses));
    for (size_t i = before; i < shared.size(); ++i) EXPECT_EQ(shared[i], expected);
  }
}

TEST_F(NativeSharingTest, TheNoticeTellsWhatBecameOfTheShare) {
  struct Row {
    const char* name;
    std::optional<eng::ShareOutcome> frontEnd;  // none: no front end took it
    bool shown;
    std::string text;
  };
  // The expected texts are read from the component's own fields, so rewording a default message
  // does not break the table.
  const Row rows[] = {
      {"headless, as the desktop", std::nullopt, true, sharing->copiedMessage},
      {"desktop: on the clipboard", eng::ShareOutcome::Copied, true, sharing->copiedMessage},
      {"desktop: the clipboard refused", eng::ShareOutcome::Failed, true, sharing->failedMessage},
      {"phone: the chooser speaks for itself", eng::ShareOutcome::ChooserShown, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Hiding the notice and emptying its label keeps one row's result from passing for the next.
    // The phone row depends on it, since it expects no notice and no text.
    notice->setActive(false);
    sharing->copiedText->text.clear();
    // Cleared first, so a row without a front end does not inherit the one installed by the row
    // before.
    engine.platform.sharer = nullptr;
    if (row.frontEnd) engine.platform.sharer = [&row](const eng::ShareIntent&) { return *row.frontEnd; };
    press();
    EXPECT_EQ(notice->activeSelf(), row.shown);
    EXPECT_EQ(noticeText(), row.text);
  }
}

// The second press comes about 0.6 s after the first, which moves the end of the notice from first
// + 1 to about first + 1.6. The notice must therefore outlive the first deadline and go only at
// the second.
TEST_F(NativeSharingTest, TheNoticeGoesAfterItsTimeCountedFromTheLatestShare) {
  sharing->noticeSeconds = 1.f;
  // Checks stand two frames to either side of a deadline, because the notice can only change on a
  // frame and not at the exact second.
  const double step = 1.0 / 60;
  press();
  const double first = engine.time.time;
  runUntil(first + 0.6);
  EXPECT_TRUE(notice->activeSelf());
  press();
  const double second = engine.time.time;
  runUntil(first + 1 + 2 * step);
  EXPECT_TRUE(notice->activeSelf()) << "the first share's time cut the second one's short";
  runUntil(second + 1 - 2 * step);
  EXPECT_TRUE(notice->activeSelf());
  runUntil(second + 1 + 2 * step);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(NativeSharingTest, RateUsOpensTheRatingLinkAndNothingElse) {
  struct Row {
    const char* name;
    std::string rateLink;
    std::vector<std::string> opened;
    const char* logged;
  };
  const Row rows[] = {
      {"the store's page",
       "market://details?id=com.tamblor.game",
       {"market://details?id=com.tamblor.game"},
       "open url"},
      {"no link set", "", {}, "Menu: nativesharing has no rateLink"},
      {"a link that could run a program", "file:///usr/bin/xterm", {}, "refused to open"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    opened.clear();
    engine.log.clear();
    // The platform keeps its own list of opened links beside the one the opener fills. A missing
    // or refused link must lengthen neither.
    const size_t before = engine.platform.openedURLs().size();
    sharing->rateLink = row.rateLink;
    // Called directly with no frame run afterwards, so the link must be opened or refused before
    // the call returns.
    sharing->RateUs();
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(engine.platform.openedURLs().size(), before + row.opened.size());
    EXPECT_TRUE(engine.log.contains(row.logged)) << row.logged;
  }
}

// Calls the platform's openURL without the rate action, so the rule is checked where the link is
// opened. The scheme has to match in lower case from the first character, and a space or control
// character later in the link also refuses it.
TEST_F(NativeSharingTest, TheLinkFacilityOpensOnlyPlainWebStoreAndMailLinks) {
  struct Row {
    const char* name;
    std::string url;
    bool opens;
  };
  const Row rows[] = {
      {"web page", "https://example.test/tamblor", true},
      {"plain web page", "http://example.test/tamblor", true},
      {"mail draft", "mailto:hello@tamblor.game?subject=Tamblor%20feedback", true},
      {"store page", "market://details?id=com.tamblor.game", true},
      {"a local file", "file:///etc/passwd", false},
      {"script", "javascript:alert(1)", false},
      {"another app's scheme", "intent://scan/#Intent;scheme=zxing;end", false},
      {"scheme in capitals", "HTTPS://example.test", false},
      {"leading space", " https://example.test", false},
      {"a second word after a space", "https://example.test --new-window", false},
      {"a line break", "https://example.test\n--incognito", false},
      {"a delete character", "https://example.test\x7f", false},
      {"nothing", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    opened.clear();
    const size_t before = engine.platform.openedURLs().size();
    // The return value, the opener and the platform's list must agree: one new entry in both when
    // the link opens, none when it is refused.
    EXPECT_EQ(engine.platform.openURL(row.url), row.opens);
    EXPECT_EQ(opened.size(), row.opens ? 1u : 0u);
    EXPECT_EQ(engine.platform.openedURLs().size(), before + (row.opens ? 1 : 0));
  }
  // The log is not cleared between rows, so this covers them all. The link with a line break must
  // not put that break into a log line, where it would look like two entries.
  for (const std::string& line : engine.log.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
