#include "game/ui/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/core/Visibility.h"

namespace game {

std::span<const eng::Operation> SaveNotice::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&SaveNotice::closeNotice>("closeNotice")};
  return ops;
}

void SaveNotice::update() {
  // A problem can arise at any frame (a disk that fills during play); one on the panel waits to
  // be closed before the next is shown.
  if (showing_) return;
  eng::SettingsStore& store = eng::Engine::get().settings;
  for (const eng::SaveProblem& p : store.problems()) {
    if (p.told) continue;
    if (noticeTitle) noticeTitle->text = p.saving ? repairedTitle : notSavingTitle;
    if (noticeText) noticeText->text = p.sentence;
    show(noticePanel, true);
    showing_ = p.cause;
    return;
  }
}

void SaveNotice::closeNotice() {
  show(noticePanel, false);
  // Told once closed: a notice left open when the scene reloads for the next level is still up
  // in the new one.
  if (showing_) eng::Engine::get().settings.markTold(*showing_);
  showing_.reset();
}

}  // namespace game
