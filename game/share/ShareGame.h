#pragma once
// Screenshot sharing, begun and never finished: a press captures the screen as it was drawn at
// the end of that frame, and the step that would share the picture does nothing yet. What a
// shared screenshot should carry (the level, the score, a link) is still to be decided, so the
// capture keeps only which frame it was and its size; no pixels are read back for a picture that
// nothing uses.
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

struct ScreenCapture {
  uint64_t frame = 0;         // 0: nothing captured yet
  int width = 0, height = 0;  // pixels
};

class ShareGame : public eng::ComponentOf<ShareGame> {
public:
  // --- run-time state ---
  bool isProcessing = false;  // a capture is due at the end of this frame
  ScreenCapture screenshot;
  int captures = 0;

  // --- lifecycle ---
  void onDisable() override;

  // --- operations ---
  void SharreSocialMedia();
  void CaptureScreenshoot();

  std::span<const eng::Operation> operations() const override;

private:
  eng::Routine captureAtEndOfFrame();
  void _ShareSheet();
};

}  // namespace game
