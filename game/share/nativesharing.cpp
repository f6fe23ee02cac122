#include "game/share/nativesharing.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

namespace game {

namespace {
constexpr const char* kMimeType = "text/plain";
constexpr const char* kChooserTitle = "Share Via";
}  // namespace

std::span<const eng::Operation> nativesharing::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&nativesharing::OnAndroidTextSharingClick>("OnAndroidTextSharingClick"),
      eng::op<&nativesharing::OniOSTextSharingClick>("OniOSTextSharingClick"),
      eng::op<&nativesharing::RateUs>("RateUs"),
      eng::op<&nativesharing::HideNotice>("HideNotice"),
  };
  return ops;
}

void nativesharing::OnAndroidTextSharingClick() { startRoutine(shareText()); }

// There is no such share on the platforms we build for.
void nativesharing::OniOSTextSharingClick() {}

void nativesharing::RateUs() {
  eng::Engine& e = eng::Engine::get();
  if (rateLink.empty()) {
    e.log.line(object().path() + ": nativesharing has no rateLink; set it to the store's page of the game");
    return;
  }
  e.platform.openURL(rateLink);
}

eng::Routine nativesharing::shareText() {
  co_await eng::endOfFrame();
  const eng::ShareOutcome outcome =
      eng::Engine::get().platform.share(eng::ShareIntent{kMimeType, subject, body, kChooserTitle});
  switch (outcome) {
    case eng::ShareOutcome::ChooserShown:
      break;
    // Headless has no clipboard, but plays as the desktop does, so its runs show what a player
    // would see.
    case eng::ShareOutcome::Recorded:
    case eng::ShareOutcome::Copied:
      showNotice(copiedMessage);
      break;
    case eng::ShareOutcome::Failed:
      showNotice(failedMessage);
      break;
  }
}

void nativesharing::showNotice(const std::string& message) {
  if (!copiedNotice) return;
  if (copiedText) copiedText->text = message;
  // Over whatever its siblings show, and for the whole time again after another share.
  copiedNotice->setSiblingIndex(std::numeric_limits<int>::max());
  copiedNotice->setActive(true);
  cancelInvoke("HideNotice");
  invoke("HideNotice", noticeSeconds);
}

void nativesharing::HideNotice() {
  if (copiedNotice) copiedNotice->setActive(false);
}

}  // namespace game
