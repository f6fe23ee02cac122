#include "scenes/Sharing.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/share/ShareGame.h"
#include "game/share/nativesharing.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Build.h"
#include "scenes/Links.h"

namespace scenes {

namespace {

// The two controls sit in the bottom corners, clear of the title, the play button and the
// controls in between; each has its word under it, as icons alone leave a new player guessing.
constexpr float kIcon = 150.f;
constexpr float kIconY = 150.f;
constexpr float kWordY = 52.f;
constexpr float kShareX = 110.f;
constexpr float kRateX = 970.f;
// The notice sits low between the two controls, under the menu's row of buttons.
constexpr Rect kNotice{540, 190, 680, 150};
constexpr float kNoticeSeconds = 2.5f;

eng::Button& iconControl(eng::Object& parent, const char* name, float x, const char* sprite, const char* word,
                         eng::Component& target) {
  eng::Button& b = button(parent, name, {x, kIconY, kIcon, kIcon * 124.f / 120.f}, sprite, "", target, name);
  eng::Label& caption = label(b.object(), "Caption", {x, kWordY, 220, 56}, word, 38, colors::ink);
  caption.bold = true;
  return b;
}

}  // namespace

void buildShareControls(eng::World& w, eng::Object& parent) {
  eng::Object& controls = group(parent, "ShareControls");
  auto& sharing = controls.add<game::nativesharing>();
  sharing.subject = links::kShareSubject;
  sharing.body = links::kShareBody;
  sharing.rateLink = links::kStorePage;
  sharing.noticeSeconds = kNoticeSeconds;
  // Screenshot sharing is not offered yet: no control calls it.
  controls.add<game::ShareGame>();

  eng::Button& share = iconControl(controls, "OnAndroidTextSharingClick", kShareX, "icon_share", "SHARE", sharing);
  eng::Button& rate = iconControl(controls, "RateUs", kRateX, "icon_rate", "RATE US", sharing);
  if (auto* ui = w.findOfType<game::UserInterfaceController>(true)) {
    bind(share, *ui, "TapSound");
    bind(rate, *ui, "TapSound");
  }

  // A small card in the panels' look, beside the menu's other content so that it can be lifted
  // over all of it; it only tells, so presses go through it.
  eng::Object& notice = group(parent, "copiedNotice", kNotice);
  eng::Image& board = image(notice, "Board", kNotice, "panel", colors::white);
  board.raycastTarget = false;
  eng::Label& text = label(notice, "copiedText", {kNotice.x, kNotice.y, kNotice.w - 60, kNotice.h - 30},
                           sharing.copiedMessage, 40, colors::ink);
  text.bold = true;
  sharing.copiedNotice = notice;
  sharing.copiedText = text;
  notice.setActive(false);
}

}  // namespace scenes
