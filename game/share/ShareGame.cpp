#include "game/share/ShareGame.h"

#include "engine/core/Engine.h"

namespace game {

std::span<const eng::Operation> ShareGame::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&ShareGame::SharreSocialMedia>("SharreSocialMedia"),
      eng::op<&ShareGame::CaptureScreenshoot>("CaptureScreenshoot"),
  };
  return ops;
}

// Leaving the active hierarchy stops the routine for good; a flag left set would turn every later
// press away.
void ShareGame::onDisable() { isProcessing = false; }

// The frame is only finished once everything has been drawn; a capture taken any earlier would
// miss what the rest of the frame puts on screen. Presses within one frame share its capture.
void ShareGame::SharreSocialMedia() {
  if (isProcessing) return;
  isProcessing = true;
  startRoutine(captureAtEndOfFrame());
}

void ShareGame::CaptureScreenshoot() {
  const eng::Engine& e = eng::Engine::get();
  screenshot = {e.frame(), e.screenWidth, e.screenHeight};
  ++captures;
}

eng::Routine ShareGame::captureAtEndOfFrame() {
  co_await eng::endOfFrame();
  isProcessing = false;
  CaptureScreenshoot();
  _ShareSheet();
}

// Sharing the picture is not settled yet; until it is, the capture goes nowhere.
void ShareGame::_ShareSheet() {}

}  // namespace game
