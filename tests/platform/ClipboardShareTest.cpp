// The desktop's share on SDL's clipboard, under the dummy video driver: what a player pastes, and
// what happens where there is no clipboard to put it on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/sdl/ClipboardShare.h"

namespace sdlfront {
namespace {

// Each test starts from a fresh log and platform, with share() routed to copyToClipboard. The log
// is declared before the platform because members are built in that order and the platform's
// initialiser uses it. Video is left to the tests to open, so one can run without a clipboard.
struct ClipboardShareTest : ::testing::Test {
  eng::Log log;
  eng::Platform platform{log};

  ClipboardShareTest() {
    platform.sharer = [this](const eng::ShareIntent& intent) { return copyToClipboard(intent, log); };
  }
  // SDL counts subsystem starts, so this balances openVideo() and does nothing where video was
  // never opened.
  ~ClipboardShareTest() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  static bool openVideo() {
    // The hint has to come before the init, which is when SDL picks its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // never a real display, whoever runs the test
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  static std::string clipboard() {
    // SDL hands over an allocated string, so it is copied before being freed with SDL_free.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
};

TEST_F(ClipboardShareTest, ThePastedTextIsTheSubjectOverTheBody) {
  ASSERT_TRUE(openVideo()) << SDL_GetError();
  struct Row {
    const char* name;
    eng::ShareIntent intent;
    std::string pasted;
  };
  // The newline appears only between two non-empty parts; the MIME type and chooser title are
  // never pasted.
  const Row rows[] = {
      {"subject and link",
       {"text/plain", "Tamblor", "https://example.test/details?id=com.tamblor.game", "Share Via"},
       "Tamblor\nhttps://example.test/details?id=com.tamblor.game"},
      {"no subject", {"text/plain", "", "https://example.test/t", "Share Via"}, "https://example.test/t"},
      {"no body", {"text/plain", "Tamblor", "", "Share Via"}, "Tamblor"},
      {"beyond ASCII",
       {"text/plain", "Tamblor \xF0\x9F\x8D\x89", "caf\xC3\xA9", "Share Via"},
       "Tamblor \xF0\x9F\x8D\x89\ncaf\xC3\xA9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform.share(row.intent), eng::ShareOutcome::Copied);
    EXPECT_EQ(clipboard(), row.pasted);
    EXPECT_EQ(platform.sharedIntents().back(), row.intent);
  }
  // The platform is shared by all rows, so four shares must leave exactly four records.
  EXPECT_EQ(platform.sharedIntents().size(), std::size(rows));
}

TEST_F(ClipboardShareTest, WithoutAClipboardTheShareFailsAndIsStillRecorded) {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const eng::ShareIntent intent{"text/plain", "Tamblor", "https://example.test/t", "Share Via"};
  EXPECT_EQ(platform.share(intent), eng::ShareOutcome::Failed);
  ASSERT_EQ(platform.sharedIntents().size(), 1u);
  EXPECT_TRUE(log.contains("share: cannot put the text on the clipboard")) << log.lines().back();
}

}  // namespace
}  // namespace sdlfront
