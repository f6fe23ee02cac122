#include "scenes/WheelPanel.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/ui/FortuneWheelManager.h"
#include "game/ui/Store.h"
#include "game/ui/TimeMaster.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

constexpr Rect kDisc{540, 1060, 800, 800};
// The pointer's tip reaches into the sectors, past the rim.
constexpr Rect kPointer{540, 1490, 120, 160};
// Where a sector's amount sits, from the disc's centre, in canvas units; the drawn icons sit
// nearer the hub.
constexpr float kAmountRadius = 300.f;
constexpr float kPanelOpen = 0.3f;
constexpr float kPanelClose = 0.5f;  // the interface controller deactivates the panel after 0.5 s

// What the disc's art shows in each sector, by the sector's angle counter-clockwise from the
// pointer: the angle a spin turns the disc by (clockwise) to bring it under the pointer, so these
// match the award of that sector angle.
struct SectorCaption {
  float angle;
  const char* text;
  bool darkText;  // on the light sectors
};
constexpr SectorCaption kSectors[] = {
    {360, "+1 SPIN", false}, {45, "KNIFE", true},   {90, "250", false}, {135, "+1 SPIN", false},
    {180, "100", false},     {225, "KNIFE", false}, {270, "3", false},  {315, "500", false},
};

void buildDisc(eng::Object& content, game::FortuneWheelManager& wheel) {
  eng::Image& disc = image(content, "Circle", kDisc, "wheel_disc");
  disc.raycastTarget = false;
  wheel.Circle = disc.object();
  // Amounts as canvas text that turns with the disc, each upright when its sector is on top.
  for (const SectorCaption& s : kSectors) {
    const float a = glm::radians(s.angle);
    const float x = kDisc.x - kAmountRadius * std::sin(a), y = kDisc.y + kAmountRadius * std::cos(a);
    eng::Label& l = label(disc.object(), "Amount" + std::to_string(int(s.angle)), {x, y, 220, 70}, s.text, 54,
                          s.darkText ? colors::ink : colors::white);
    l.bold = true;
    l.wrap = false;
    l.object().transform.setLocalAngleZ(s.angle);
  }
  image(content, "Pointer", kPointer, "wheel_pointer").raycastTarget = false;
}

void buildPrize(eng::Object& content, game::FortuneWheelManager& wheel) {
  eng::Object& prize = group(content, "winObj", {540, 1040, 720, 640});
  // The disc dims behind the prize, so the prize reads at a glance.
  image(prize, "Shade", {kDisc.x, kDisc.y, kDisc.w - 20, kDisc.h - 20}, "dot", {0.16f, 0.13f, 0.22f, 0.55f});
  image(prize, "Burst", {540, 1120, 660, 660}, "wheel_burst").raycastTarget = false;
  image(prize, "Star", {540, 1215, 230, 230}, "star").raycastTarget = false;
  image(prize, "Card", {540, 930, 700, 300}, "panel");
  eng::Image& picture = image(prize, "winObjImg", {540, 1225, 110, 360}, "");
  picture.preserveAspect = true;
  picture.color = {1, 1, 1, 0};
  eng::Label& text = label(prize, "winText", {540, 930, 640, 240}, "", 54, colors::ink);
  text.bold = true;
  wheel.winObj = prize;
  wheel.winObjImg = picture.object();
  wheel.winText = text;
  prize.setActive(false);
}

void buildControls(eng::Object& content, game::FortuneWheelManager& wheel, game::UserInterfaceController& ui) {
  auto& spin = button(content, "TurnButton", {540, 560, 440, 150}, "button_green", "SPIN", wheel, "TurnWheel");
  wheel.TurnButton = spin;

  eng::Label& prompt = label(content, "spinNow", {540, 415, 700, 80}, "YOUR SPIN IS READY!", 52, colors::leaf);
  prompt.bold = true;
  wheel.spinNow = prompt.object();

  auto& video = button(content, "adToSpin", {540, 415, 560, 120}, "button_orange", "", wheel, "watchAdToGetSpin");
  image(video.object(), "VideoIcon", {325, 415, 90, 93}, "icon_video").raycastTarget = false;
  label(video.object(), "Caption", {580, 415, 380, 100}, "FREE SPIN", 56, colors::white).bold = true;
  wheel.adToSpin = video.object();
  video.object().setActive(false);

  label(content, "NextSpinCaption", {540, 310, 700, 60}, "NEXT FREE SPIN IN", 40, colors::ink);
  eng::Label& countdown = label(content, "runningTime", {540, 245, 500, 90}, "24:00:00", 72, colors::berry);
  countdown.bold = true;
  countdown.wrap = false;
  wheel.runningTime = countdown;

  auto& close = button(content, "ClosePanel", {955, 1690, 120, 120}, "wheel_close", "", ui, "ClosePanel");
  bind(close, ui, "TapSound");
}

}  // namespace

void buildWheelPanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui) {
  // The time keeper lives outside the panel, so it is there before the panel first opens.
  w.create("TimeMaster").add<game::TimeMaster>();

  eng::Object& panel = group(canvas, "wheel");
  auto& wheel = panel.add<game::FortuneWheelManager>();
  wheel.TurnCost = 1;
  auto& source = panel.add<eng::AudioSource>();
  source.playOnAwake = false;
  wheel.aCWheel = eng::Engine::get().audio.clip("knife_spin");
  panel.add<eng::Animator>().controller = popPanelAnimation(kPanelOpen, kPanelClose, 0.7f);

  image(panel, "Dim", kFullScreen, "", colors::dim);
  eng::Object& content = group(panel, "Content");
  image(content, "Board", {540, 960, 980, 1580}, "panel");
  label(content, "Title", {540, 1655, 700, 120}, "LUCKY WHEEL", 90, colors::berry).bold = true;
  buildDisc(content, wheel);
  buildControls(content, wheel, ui);
  // Over the disc, and clear of the spin button, which a player may press again meanwhile.
  buildPrize(content, wheel);

  if (gm.st) {
    wheel.storeScript = gm.st;
    gm.st->wheelPanel = panel;
  }
  panel.setActive(false);
  ui.wheel = panel;
}

}  // namespace scenes
