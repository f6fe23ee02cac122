#pragma once
// The main menu's two ways out to the wider world: share a line about the game, and open the
// game's store page to rate it. Buttons call them; nothing else does.
//
// The share leaves at the end of the frame of the press, once that frame has been drawn; every
// press is its own share, so two presses in a frame open the chooser twice. The
// platform decides what a share becomes (the system's chooser on a phone, the clipboard on a
// desktop); where it is not a chooser the player would see nothing happen, so a small notice says
// what became of it and goes away by itself.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
}

namespace game {

class nativesharing : public eng::ComponentOf<nativesharing> {
public:
  // --- scene data ---
  std::string subject = "Tamblor";
  std::string body;                 // the game's store web page
  std::string rateLink;             // the store's page, in the store application's own scheme
  eng::ObjectRef copiedNotice;      // shown after a share that did not open a chooser
  eng::Ref<eng::Label> copiedText;  // the notice's text
  std::string copiedMessage = "Link copied!\nPaste it anywhere to share.";
  std::string failedMessage = "Could not copy the link.\nPlease try again.";
  float noticeSeconds = 2.5f;

  // --- operations ---
  void OnAndroidTextSharingClick();
  void OniOSTextSharingClick();
  void RateUs();
  void HideNotice();

  std::span<const eng::Operation> operations() const override;

private:
  eng::Routine shareText();
  void showNotice(const std::string& message);
};

}  // namespace game
