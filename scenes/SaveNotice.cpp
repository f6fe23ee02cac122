#include "scenes/SaveNotice.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/SaveNotice.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

// Above the loading overlay (100): a save that cannot be written is news from the first frame.
constexpr int kSortingOrder = 200;
// Below the word bar, clear of the knife and the jug; fruit pass under it until it is closed.
constexpr Rect kCard{540, 1395, 960, 330};

}  // namespace

void buildSaveNotice(eng::World& w) {
  eng::Object& c = canvas(w, "SaveNoticeCanvas", kSortingOrder);
  auto& notice = c.add<game::SaveNotice>();

  eng::Object& card = group(c, "noticePanel", kCard);
  image(card, "Board", kCard, "panel", colors::white);
  eng::Label& title =
      label(card, "noticeTitle", {kCard.x, kCard.y + 100, 720, 80}, notice.notSavingTitle, 56, colors::berry);
  title.bold = true;
  notice.noticeTitle = title;
  notice.noticeText = label(card, "noticeText", {kCard.x, kCard.y - 40, 860, 180}, "", 40, colors::ink);
  button(card, "closeNotice", {kCard.x + kCard.w / 2 - 70, kCard.y + kCard.h / 2 - 70, 100, 103}, "icon_close", "",
         notice, "closeNotice");
  notice.noticePanel = card;
  card.setActive(false);
}

}  // namespace scenes
