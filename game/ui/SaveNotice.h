#pragma once
// Tells the player when their progress is not safe on disk: the save could not be opened or
// written (a full disk, a read-only or locked file, a folder that cannot be used), or a damaged
// save was replaced. The settings store names each cause once per session; the notice shows
// each in a small panel of the game's look until the player closes it, one at a time, over play
// that goes on. Whether a cause was closed is kept with the store's session, so the notice that
// the next level's scene builds does not bring back one the player has seen off.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/settings/SettingsStore.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

class SaveNotice : public eng::ComponentOf<SaveNotice> {
public:
  // --- scene data ---
  eng::ObjectRef noticePanel;                   // shown while a notice is up; not this object, which keeps watching
  eng::Ref<eng::Label> noticeTitle;             // what kind of news it is
  eng::Ref<eng::Label> noticeText;              // the store's sentence for the player
  std::string repairedTitle = "SAVE REPAIRED";  // a damaged save was replaced and saves again
  std::string notSavingTitle = "NOT SAVING";    // progress stays in memory only

  // --- lifecycle ---
  void update() override;

  // --- operations ---
  // The panel's close button.
  void closeNotice();

  std::span<const eng::Operation> operations() const override;

private:
  std::optional<eng::SaveProblem::Cause> showing_;  // on the panel now
};

}  // namespace game
