/*
 * Builds the main menu, the settings, coming-soon and pause panels and the optional test widgets,
 * and puts references to them into fields of the user interface controller, which works them from
 * then on. Buttons name their operation as text, on the controller, the game manager or a
 * component, so these names have to match what the target offers. A dialog starts as panel(), gets
 * its widgets on the card that cardOf() finds, and then an animator whose pose carryPose() hands
 * to that card. The main menu has an animator of its own, driven by the ShowMenu flag.
 * finishStoreAndWheel() has to run after the store and wheel panels are in the controller, since
 * it skips a missing one.
 */
#include "scenes/MainMenu.h"

#include <cctype>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/fx/FPSDisplay.h"
#include "game/fx/Reset.h"
#include "game/second_game/RunEntrance.h"
#include "game/ui/MenuVisibility.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/BossLooks.h"

namespace scenes {

namespace {

using eng::AnimCondition;
using eng::AnimKey;
using eng::AnimProperty;
using eng::AnimState;
using eng::AnimTrack;

// A Rect is centre x, centre y, width and height in canvas units, with y growing upwards. This
// board therefore covers x 90 to 990 and y 430 to 1530, and the widgets of the panels below are
// placed inside that.
constexpr Rect kBoard{540, 980, 900, 1100};

// Panels: in over 0.3 s, out within the 0.5 s the controller gives a close before it deactivates.
constexpr double kPanelIn = 0.3;
constexpr double kPanelOut = 0.35;
constexpr float kPanelRise = 160.f;  // canvas units the card travels up while it comes in
constexpr float kPanelDrop = 260.f;  // and down while it goes
// The menu comes back a frame after a closing panel has gone (0.5 s), and goes in a quarter second.
constexpr double kMenuBackAfter = 0.55;
constexpr double kMenuIn = 0.3;
constexpr double kMenuOut = 0.25;
// The menu comes in from this far below its place and leaves by the same distance upwards.
constexpr float kMenuDrift = 90.f;

// The backdrop of the levels of each boss. The first keeps the kitchen as it has always looked.
const char* const kBackdrops[game::UserInterfaceController::kBosses] = {
    "bg_kitchen",   "bg_kitchen_1", "bg_kitchen_2", "bg_kitchen_3", "bg_kitchen_4",
    "bg_kitchen_5", "bg_kitchen_6", "bg_kitchen_7", "bg_kitchen_8", "bg_kitchen_9",
};
// The secondary layer is a faint, large likeness of the boss that comes next, low on the menu.
constexpr eng::Color kMarkTint{1.f, 1.f, 1.f, 0.1f};
// Unlike the rects here, this position and size are in world units, because the mark is a sprite
// of the scene and not a canvas widget.
constexpr glm::vec3 kMarkAt{0.f, -6.2f, 0.f};
constexpr glm::vec2 kMarkSize{9.f, 9.f};

// Round controls of the menu, with the word under each.
constexpr float kRoundControl = 170.f;
constexpr float kRoundRowY = 470.f;

glm::vec3 up(float y) { return {0.f, y, 0.f}; }

// Slow at the end, as a card that settles: three keys are close enough to an ease-out.
std::vector<AnimKey> easeOut(double t0, double t1, glm::vec3 from, glm::vec3 to) {
  // Three quarters of the way is done in the first 35% of the time. A panel rising from -160 to 0
  // in 0.3 s is already at -40 after 0.105 s.
  return {{t0, from}, {t0 + (t1 - t0) * 0.35, from + (to - from) * 0.75f}, {t1, to}};
}
// The mirror of easeOut: a quarter of the way takes the first 65% of the time. A panel dropping
// from 0 to -260 in 0.35 s is at -65 after about 0.23 s and covers the rest in the last 0.12 s.
std::vector<AnimKey> easeIn(double t0, double t1, glm::vec3 from, glm::vec3 to) {
  return {{t0, from}, {t0 + (t1 - t0) * 0.65, from + (to - from) * 0.25f}, {t1, to}};
}

AnimState entrance(std::string name, double start = 0) {
  // The fade ends at 70% of the entrance, 0.21 s in, so the card is fully opaque while it still
  // settles into place.
  return AnimState(std::move(name), start + kPanelIn, false, {}, {},
                   {AnimTrack(AnimProperty::Alpha, {{start, 0.f}, {start + kPanelIn * 0.7, 1.f}}),
                    AnimTrack(AnimProperty::LocalPosition, easeOut(start, start + kPanelIn, up(-kPanelRise), up(0)))});
}

// The panel's pose reaches its widgets through the menu layer's visibility component.
void carryPose(eng::Object& panel) {
  // The card is named as the part that slides, not the whole panel, because the full-screen dim is
  // a sibling of the card and would uncover an edge of the screen if it moved too.
  auto& carrier = panel.add<game::MenuVisibility>();
  carrier.slide = cardOf(panel);
}

// `name` serves twice, as the object's name and as the operation called on `ui`, so renaming a
// control here also changes what it calls.
eng::Button& roundControl(eng::Object& parent, std::string name, float x, const char* sprite, const char* word,
                          game::UserInterfaceController& ui) {
  // The height keeps the 120 by 124 proportion of the other icon buttons: 170 wide gives about
  // 175.7 high.
  const Rect r{x, kRoundRowY, kRoundControl, kRoundControl * 124.f / 120.f};
  eng::Button& b = button(parent, name, r, sprite, "", ui, name);
  bind(b, ui, "TapSound");
  // The caption is a child of the button and so comes and goes with it, yet its rect is still
  // given in coordinates of the whole canvas, not relative to the button.
  label(b.object(), "Caption", {x, kRoundRowY - 120, 260, 60}, word, 42, colors::ink).bold = true;
  return b;
}

// Lays the pictures and level captions of the bosses on top of one another, each switched off, and
// stores them by boss index. Which one shows is decided later through bossShowInner and
// Comingbosses, so the same index must be used for both.
void buildBossPreview(eng::Object& content, game::UserInterfaceController& ui) {
  constexpr Rect frame{540, 1075, 560, 420};
  eng::Object& preview = group(content, "bossShowImage", frame);
  image(preview, "Board", frame, "panel", colors::white).raycastTarget = false;
  label(preview, "Caption", {540, 1232, 480, 70}, "NEXT BOSS", 50, colors::berry).bold = true;
  ui.bossShowImage = preview;

  // The bodies are drawn 4 x 4 world units with their face laid over them (BossLooks.h); here the
  // same proportions at a canvas scale.
  constexpr float picture = 230.f;
  // Canvas units per world unit: with a body 4 units wide, 230 / 4 = 57.5. The face's offset and
  // size are both scaled by it, which keeps the face where it belongs on the body; changing
  // `picture` alone resizes the whole likeness.
  constexpr float perUnit = picture / art::kBossBodySize.x;
  constexpr glm::vec2 centre{540, 1075};
  for (size_t k = 0; k < game::UserInterfaceController::kBosses; ++k) {
    const art::BossLook& look = art::kBossLooks[k];
    eng::Object& inner = group(preview, "bossShowInner" + std::to_string(k), {centre.x, centre.y, picture, picture});
    decoration(inner, "Body", {centre.x, centre.y, picture, picture}, std::string(look.body));
    decoration(inner, "Face",
               {centre.x + look.faceOffset.x * perUnit, centre.y + look.faceOffset.y * perUnit,
                look.faceSize.x * perUnit, look.faceSize.y * perUnit},
               std::string(art::kBossFaceNormal));
    inner.setActive(false);
    ui.bossShowInner[k] = inner;

    eng::Object& coming = group(preview, "Comingbosses" + std::to_string(k), {540, 915, 480, 60});
    // Bosses are announced two levels apart: k = 0 reads "AT LEVEL 2", k = 9 reads "AT LEVEL 20".
    // The rule is written out here, so a change of the boss levels has to be repeated in this
    // text.
    label(coming, "Text", {540, 915, 480, 60}, "AT LEVEL " + std::to_string(2 * (k + 1)), 44, colors::ink).bold =
        true;
    coming.setActive(false);
    ui.Comingbosses[k] = coming;
  }
}

void buildBackdrops(eng::World& w, eng::Object& content, game::UserInterfaceController& ui,
                    eng::Object& background) {
  // Backdrops and marks are two lists in the same boss order, so one index picks a matching pair.
  // A new boss needs an entry in both tables.
  ui.bgs.assign(std::begin(kBackdrops), std::end(kBackdrops));
  for (const art::BossLook& look : art::kBossLooks) ui.allMarksbg.emplace_back(look.body);
  auto* backdrop = background.get<eng::SpriteRenderer>();
  // This is null when the background object has no sprite renderer; the mark then falls back to
  // layer 0 and order 0 below.
  ui.bg = backdrop;
  // Above the backdrop and its drifting dots, below everything of play; it belongs to the menu, so
  // it shows and fades with it.
  eng::Object& mark = sprite(w, nullptr, "markBG", kMarkAt, ui.allMarksbg[0], kMarkSize,
                             backdrop ? backdrop->sortingLayer : 0, backdrop ? backdrop->sortingOrder + 2 : 0);
  auto* markRenderer = mark.get<eng::SpriteRenderer>();
  markRenderer->color = kMarkTint;
  mark.setParent(&content, true);
  ui.markBG = markRenderer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared look

eng::Object& panel(eng::Object& canvas, std::string name, std::string title) {
  // The dim is created before the card, as a sibling, and the panel starts inactive. Widgets added
  // by the callers go on the card, so that they travel with it.
  eng::Object& p = group(canvas, std::move(name));
  image(p, "Dim", kFullScreen, "", colors::dim);
  eng::Object& card = group(p, "Card");
  image(card, "Board", kBoard, "panel", colors::white);
  label(card, "Title", {540, 1420, 800, 130}, std::move(title), 90, colors::ink);
  p.setActive(false);
  return p;
}

// The fallback to the panel itself serves panels built elsewhere without a "Card" child, such as
// those finishStoreAndWheel() may animate: the whole panel then slides.
eng::Object& cardOf(eng::Object& panel) {
  eng::Object* card = panel.find("Card");
  return card ? *card : panel;
}

// Open is the default state, and the one transition leads to Closed once PanelClose is true. The
// animator fades and drops the card but does not deactivate the panel; that is left to the
// controller, which must wait at least kPanelOut.
void addPanelAnimation(eng::Object& panel) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters.push_back(eng::AnimParameter("PanelClose", eng::AnimParamType::Bool, 0));
  c->states.push_back(entrance("Open"));
  c->states.push_back(AnimState(
      "Closed", kPanelOut, false, {}, {},
      {AnimTrack(AnimProperty::Alpha, {{0, 1.f}, {kPanelOut, 0.f}}),
       AnimTrack(AnimProperty::LocalPosition, easeIn(0, kPanelOut, up(0), up(-kPanelDrop)))}));
  c->transitions.push_back(eng::AnimTransition("Open", "Closed", {AnimCondition::isTrue("PanelClose")}));
  c->defaultState = "Open";
  panel.add<eng::Animator>().controller = c;
  carryPose(panel);
}

eng::Image& decoration(eng::Object& parent, std::string name, Rect r, std::string sprite) {
  eng::Image& i = image(parent, std::move(name), r, std::move(sprite));
  // Pictures often lie on top of buttons, as the play icon does on RESUME. As a raycast target the
  // picture would take the press meant for the button under it.
  i.raycastTarget = false;
  return i;
}

// `x` is neither the centre nor an edge but a point near the gap between icon and number, and
// everything scales with `size`. For x = 170 and size = 64 the icon covers about 76 to 140 and the
// text box starts at about 149, leaving a gap of 9.6. Left alignment keeps the number beside its
// icon however many digits it has.
eng::Label& amount(eng::Object& parent, std::string name, float x, float y, const char* currency, float size,
                   eng::Color color) {
  decoration(parent, std::string(currency) + "Icon", {x - size * 0.975f, y, size, size}, currency);
  eng::Label& l = label(parent, std::move(name), {x + size * 1.475f, y, size * 3.6f, size * 1.2f}, "0", size, color);
  l.alignment = eng::TextAnchor::MiddleLeft;
  l.bold = true;
  return l;
}

// Returns the coins label first and the gems label second; callers unpack the pair by position.
// The names are parameters because the menu, the store and the wheel each have their own bar, with
// its own fields in the controller.
std::pair<eng::Label*, eng::Label*> currencyBar(eng::Object& parent, const std::string& coinsName,
                                                const std::string& gemsName) {
  constexpr float y = 1835, size = 64;
  // The bar covers x 60 to 740, which leaves the top right corner free for the settings button of
  // the menu.
  eng::Object& bar = group(parent, "currencyBar", {400, y, 680, 100});
  decoration(bar, "CoinsBack", {215, y, 310, 88}, "bar_back");
  decoration(bar, "GemsBack", {585, y, 310, 88}, "bar_back");
  eng::Label& coins = amount(bar, coinsName, 170, y, "coin", size, colors::white);
  eng::Label& gems = amount(bar, gemsName, 540, y, "gem", size, colors::white);
  return {&coins, &gems};
}

// ---------------------------------------------------------------------------------------------
// The main menu

eng::Object& buildMainMenu(eng::World& w, eng::Object& canvas, game::GameManager& gm,
                           game::UserInterfaceController& ui, eng::Object& background) {
  eng::Object& menu = group(canvas, "mM");
  ui.mainMenuObj = menu;
  // The widgets hang under Content while the animator and the visibility component sit on the
  // parent. Switching Content off at the end of the hiding thus leaves the animator active, ready
  // to bring the menu back.
  eng::Object& content = group(menu, "Content");
  auto& visibility = menu.add<game::MenuVisibility>();
  visibility.content = content;
  visibility.slide = content;

  auto c = std::make_shared<eng::AnimatorController>();
  // Starts as true to agree with the default state Shown; with false the menu would go straight
  // over to Hidden.
  c->parameters.push_back(eng::AnimParameter("ShowMenu", eng::AnimParamType::Bool, 1));
  // The first 0.55 s are a wait at alpha 0, then the content is switched on and fades in until
  // 0.85 s. As Shown is also the default state, the same wait applies when the scene starts.
  c->states.push_back(AnimState(
      "Shown", kMenuBackAfter + kMenuIn, false, {}, {eng::AnimEvent(kMenuBackAfter, "ShowContent")},
      {AnimTrack(AnimProperty::Alpha, {{0, 0.f}, {kMenuBackAfter, 0.f}, {kMenuBackAfter + kMenuIn, 1.f}}),
       AnimTrack(AnimProperty::LocalPosition,
                 easeOut(kMenuBackAfter, kMenuBackAfter + kMenuIn, up(-kMenuDrift), up(0)))}));
  // The event sits at the very end of the state, so the content is still active while it fades
  // out.
  c->states.push_back(AnimState(
      "Hidden", kMenuOut, false, {}, {eng::AnimEvent(kMenuOut, "HideContent")},
      {AnimTrack(AnimProperty::Alpha, {{0, 1.f}, {kMenuOut, 0.f}}),
       AnimTrack(AnimProperty::LocalPosition, easeIn(0, kMenuOut, up(0), up(kMenuDrift)))}));
  c->transitions.push_back(eng::AnimTransition("Shown", "Hidden", {AnimCondition::isFalse("ShowMenu")}));
  c->transitions.push_back(eng::AnimTransition("Hidden", "Shown", {AnimCondition::isTrue("ShowMenu")}));
  c->defaultState = "Shown";
  menu.add<eng::Animator>().controller = c;

  auto [coins, gems] = currencyBar(content, "coinsText", "diamondsText");
  ui.coinsText = coins;
  ui.diamondsText = gems;
  eng::Button& settings = button(content, "SettingsOpen", {985, 1835, 120, 124}, "icon_settings", "", ui, "SettingsOpen");
  bind(settings, ui, "TapSound");

  decoration(content, "Title", {540, 1565, 720, 317}, "logo");
  eng::Label& level = label(content, "levelText", {540, 1355, 600, 90}, "LEVEL 1", 72, colors::ink);
  level.bold = true;
  ui.levelText = level;
  buildBossPreview(content, ui);
  buildBackdrops(w, content, ui, background);

  // One press reaches two objects: tapToPlay on the game manager and TapToPlay on the controller.
  // The names differ in one capital letter, so take care not to merge them.
  auto& tap = button(content, "btnTapToStart", {540, 720, 620, 170}, "button_green", "TAP TO PLAY", gm, "tapToPlay");
  bind(tap, ui, "TapToPlay");
  bind(tap, ui, "TapSound");
  gm.btnTapToStart = tap.object();

  roundControl(content, "KnifeStoreOpen", 300, "icon_store", "KNIVES", ui);
  roundControl(content, "WheelOpen", 540, "icon_wheel", "SPIN", ui);
  // The free-knife run's way in.
  auto& entrance = content.add<game::RunEntrance>();
  entrance.ui = ui;
  // Same place and size as roundControl() would give it, written out because the operation belongs
  // to the RunEntrance component and not to the controller. A change to the look of the round
  // controls has to be made here as well.
  const Rect run{780, kRoundRowY, kRoundControl, kRoundControl * 124.f / 120.f};
  eng::Button& toRun = button(content, "OpenRun", run, "icon_run", "", entrance, "OpenRun");
  bind(toRun, ui, "TapSound");
  label(toRun.object(), "Caption", {780, kRoundRowY - 120, 260, 60}, "KNIFE RUN", 42, colors::ink).bold = true;
  // The caller gets Content, not the outer menu object, so what it adds there is shown and hidden
  // with the rest.
  return content;
}

// ---------------------------------------------------------------------------------------------
// Panels

void buildMenuPanels(eng::Object& canvas, game::UserInterfaceController& ui) {
  eng::Object& settings = panel(canvas, "settingsPanel", "SETTINGS");
  eng::Object& card = cardOf(settings);
  eng::Button& close = button(card, "ClosePanel", {905, 1490, 120, 124}, "icon_close", "", ui, "ClosePanel");
  bind(close, ui, "TapSound");
  struct Switch {
    const char* word;
    float y;
    const char* onName;
    const char* offName;
    const char* onSprite;
    const char* offSprite;
    // These point at the controller's own fields, so the loop below fills them in directly.
    eng::ObjectRef* on;
    eng::ObjectRef* off;
  };
  const Switch switches[] = {
      {"SOUND", 1130, "soundOn", "soundOff", "icon_sound_on", "icon_sound_off", &ui.soundOn, &ui.soundOff},
      {"MUSIC", 870, "musicOn", "musicOff", "icon_music_on", "icon_music_off", &ui.musicOn, &ui.musicOff},
  };
  for (const Switch& s : switches) {
    label(card, std::string(s.word) + "Caption", {390, s.y, 360, 110}, s.word, 72, colors::ink).bold = true;
    // Pressing the image calls the operation of its own name: the one showing "on" turns it off.
    for (const char* name : {s.onName, s.offName}) {
      // This compares pointers, not text. It works because the loop runs over the very pointers
      // held in `s`; names taken from elsewhere would need a real string comparison.
      const bool isOn = name == s.onName;
      std::string op = name;
      // The object keeps the name "soundOn" while the operation becomes "SoundOn"; the two differ
      // in the first letter alone.
      op[0] = char(std::toupper(op[0]));
      eng::Button& b = button(card, name, {740, s.y, 170, 176}, isOn ? s.onSprite : s.offSprite, "", ui, op);
      bind(b, ui, "TapSound");
      *(isOn ? s.on : s.off) = b.object();
      // Both images of a switch share one place, so one of them has to be hidden. The panel starts
      // out showing "on", whatever the saved setting may be.
      b.object().setActive(isOn);
    }
  }
  label(card, "Hint", {540, 620, 760, 120}, "Music plays on even with the sound off.", 40,
        {0.45f, 0.42f, 0.5f, 1.f});
  addPanelAnimation(settings);
  ui.settingsPanel = settings;

  eng::Object& soon = panel(canvas, "comingSoonPanel", "COMING SOON");
  eng::Object& soonCard = cardOf(soon);
  decoration(soonCard, "Picture", {540, 1160, 200, 207}, "icon_run");
  label(soonCard, "Text", {540, 920, 760, 220},
        "The knife run is on its way: steer a free knife through the fruit and past the traps. Look out "
        "for it in an update!",
        46, colors::ink);
  eng::Button& ok = button(soonCard, "ClosePanel", {540, 640, 480, 150}, "button_green", "OK", ui, "ClosePanel");
  bind(ok, ui, "TapSound");
  addPanelAnimation(soon);
  ui.comingSoonPanel = soon;
}

void buildPause(eng::Object& canvas, eng::Object& hud, game::GameManager& gm, game::UserInterfaceController& ui) {
  // The pause button belongs to the HUD, while the panel it opens hangs on the canvas, so hiding
  // the HUD does not take the panel with it.
  eng::Button& pause = button(hud, "PauseGame", {80, 1810, 110, 114}, "icon_pause", "", ui, "PauseGame");
  bind(pause, ui, "TapSound");

  eng::Object& p = panel(canvas, "pausePanel", "PAUSED");
  eng::Object& card = cardOf(p);
  eng::Button& resume = button(card, "ResumeGame", {540, 1120, 600, 160}, "button_green", "RESUME", ui, "ResumeGame");
  bind(resume, ui, "TapSound");
  decoration(resume.object(), "Icon", {315, 1120, 90, 93}, "icon_play");
  // Both leave the level through the game controller, which reloads the scene at time scale 1.
  eng::Button& restart = button(card, "Restart", {540, 890, 600, 150}, "button_blue", "RESTART", ui, "TapSound");
  // The button's own operation is already the tap sound on the controller, so the action that
  // leaves the level is bound as a second one, on the game manager.
  bind(restart, gm, "Restart");
  eng::Button& home = button(card, "Home", {540, 670, 600, 150}, "button_grey", "HOME", ui, "TapSound");
  bind(home, gm, "Home");

  // It opens at time scale 0, so its entrance plays on the real clock.
  auto c = std::make_shared<eng::AnimatorController>();
  // The controller has a single state and no PanelClose parameter, unlike addPanelAnimation():
  // this panel has an entrance but no closing animation.
  c->states.push_back(entrance("Open"));
  auto& anim = p.add<eng::Animator>();
  anim.controller = c;
  anim.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  carryPose(p);
  ui.pausePanel = p;
}

// Gives the store and the wheel their currency bars and, where needed, the common panel animation.
// Both panels must already be set in the controller.
void finishStoreAndWheel(game::UserInterfaceController& ui) {
  struct Bar {
    // The members are references into the controller, so assigning the labels through a Bar writes
    // the real fields, even though the list itself is temporary.
    const eng::ObjectRef& panel;
    const char* coins;
    const char* gems;
    eng::Ref<eng::Label>& coinsField;
    eng::Ref<eng::Label>& gemsField;
  };
  for (const Bar& b : {Bar{ui.knifeStorePanel, "coinsText3", "diamondsText3", ui.coinsText3, ui.diamondsText3},
                       Bar{ui.wheel, "coinsText4", "diamondsText4", ui.coinsText4, ui.diamondsText4}}) {
    // A panel that was not built is passed over, and its two label fields stay as they were.
    if (!b.panel) continue;
    // With the panel's own content, so that it comes and goes with the rest of the panel.
    eng::Object* content = b.panel->find("Content");
    auto [coins, gems] = currencyBar(content ? *content : *b.panel, b.coins, b.gems);
    b.coinsField = coins;
    b.gemsField = gems;
    // A panel that already brings an animator keeps it; a second one would give the same panel two
    // sets of poses.
    if (!b.panel->getInChildren<eng::Animator>(true)) addPanelAnimation(*b.panel);
  }
}

// ---------------------------------------------------------------------------------------------
// Test widgets

void buildTestWidgets(eng::World& w, game::UserInterfaceController& ui) {
  // Nothing is created unless the setting is exactly 1, so the frame counter, the reset component
  // and the cash button are absent from an ordinary run.
  if (eng::Engine::get().settings.getInt("testWidgets") != 1) return;
  eng::Object& root = canvas(w, "testWidgets", 90);
  auto& fps = root.add<game::FPSDisplay>();
  root.add<game::Reset>();
  eng::Label& text = label(root, "FPSText", {80, 1560, 140, 60}, "", 40, colors::ink);
  text.bold = true;
  fps.FPSText = text;
  button(root, "giveCash", {130, 1480, 240, 90}, "button_red", "+50000", ui, "giveCash");
}

}  // namespace scenes
