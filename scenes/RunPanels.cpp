/*
 * Builds the whole interface of the run on one canvas, in two stages that share a RunPanels
 * object. Each build step makes a panel, stores it in the canvas's canves_click component or in
 * the run controller, and binds its buttons by operation name to the component that acts on them.
 * Creation order matters twice: later objects stack over earlier ones, and later steps use
 * pointers that earlier steps left behind, such as the sliders and the reset switch. Without a run
 * controller the build logs a fault and goes on, leaving out what depends on it.
 */
#include "scenes/RunPanels.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/rewards/DailyRewards.h"
#include "engine/rewards/DailyRewardsPanel.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/DailyClaimListener.h"
#include "game/second_game/ui/KnifeLocking.h"
#include "game/second_game/ui/LevelSetter2.h"
#include "game/second_game/ui/MyLevelsLocker.h"
#include "game/second_game/ui/PanelSwitch.h"
#include "game/second_game/ui/SoundManager.h"
#include "game/second_game/ui/canves_click.h"
#include "game/second_game/ui/juiceValueSetter.h"
#include "game/second_game/ui/level_setter.h"
#include "game/second_game/ui/myloadingbar.h"
#include "game/second_game/ui/scrollRectScript.h"
#include "game/share/nativesharing.h"
#include "scenes/Build.h"
#include "scenes/Links.h"
#include "scenes/MainMenu.h"
#include "scenes/RunArt.h"

namespace scenes {

namespace {

constexpr int kCanvasOrder = 10;  // over the field's own interface
// Counts the cells of both the picker and the shop, which lay them out four to a row, and the
// sprite names knife_0 to knife_7. More than eight would start a third row that neither board has
// room planned for.
constexpr int kKnives = 8;
// A Rect gives the centre and then the size, with y growing upwards, so this board covers x 90 to
// 990 and y 430 to 1530.
constexpr Rect kBoard{540, 980, 900, 1100};
constexpr float kTitleY = 1420;
constexpr float kOpenSeconds = 0.3f;

// The daily gifts, in jugs: a week that pays more the longer the player keeps coming.
constexpr int32_t kDailyJugs[] = {1, 2, 3, 4, 5, 6, 10};

// The level list: four chapters of eight levels, one chapter a page, the pages where the list's
// snap puts them (scrollRectScript::kPages, from the first chapter to the last).
constexpr int kChapters = 4;
constexpr int kLevelsPerChapter = 8;
// Each value is the row's position that brings that chapter to the middle of the view. The steps
// between them are 340, 385 and 399; none is below the card width of 340, so neighbouring cards do
// not overlap.
constexpr float kChapterPages[kChapters] = {580, 240, -145, -544};
constexpr Rect kLevelView{540, 920, 960, 760};
constexpr float kChapterW = 340, kChapterH = 700;

const eng::Color kLockShade{0.10f, 0.08f, 0.16f, 0.62f};

// Holds what the build steps pass to one another; a caller sets only `w`. `gm` may stay null, so
// steps test it before use. `canvasObj` and `cc` are set at the start of buildMenus and used
// unchecked from then on. The pointers refer to objects of the world and own nothing.
struct RunPanels {
  eng::World& w;
  game::MyGameManager* gm = nullptr;
  eng::Object* canvasObj = nullptr;
  game::canves_click* cc = nullptr;

  // --- helpers ---

  // A full-screen panel in the look of the main game's: a dim over the run, and a "Content" with
  // the board and the title that pops in as the panel opens (on the real clock, so the pause
  // panel opens at time scale 0 alike).
  eng::Object& panel(std::string name, std::string title, Rect board = kBoard, float titleY = kTitleY) {
    // The children are made in drawing order, dim first and Content over it. Callers put their
    // parts on content(p), so that these move with the board when the panel pops in.
    eng::Object& p = group(*canvasObj, std::move(name));
    image(p, "Dim", kFullScreen, "", colors::dim);
    eng::Object& content = group(p, "Content");
    image(content, "Board", board, "panel", colors::white);
    label(content, "Title", {540, titleY, 800, 130}, std::move(title), 90, colors::ink).bold = true;
    auto& anim = p.add<eng::Animator>();
    anim.controller = popPanelAnimation(kOpenSeconds, kOpenSeconds, 0.85f);
    anim.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    // A new panel is hidden, so whoever needs it open from the start has to activate it, as
    // buildPrivacy does.
    p.setActive(false);
    return p;
  }
  static eng::Object& content(eng::Object& panel) {
    // Falls back to the panel itself when it has no "Content" child, so a caller's parts still
    // have a parent; they would then not pop in with the board.
    eng::Object* c = panel.find("Content");
    return c ? *c : panel;
  }

  // A banner across the middle of the screen, without a dim: play goes on behind it.
  eng::Object& banner(std::string name, std::string text, eng::Color color) {
    eng::Object& b = group(*canvasObj, std::move(name), {540, 1180, 1080, 260});
    // Presses must go through the band, since the player is still steering under it.
    image(b, "Band", {540, 1180, 1080, 240}, "word_bar", colors::dim).raycastTarget = false;
    eng::Label& l = label(b, "Text", {540, 1180, 1000, 200}, std::move(text), 120, color);
    l.bold = true;
    b.setActive(false);
    return b;
  }

  // `op` is the name of an operation on `target`, so renaming one there means changing the text
  // here. Rects stay in canvas units however deep the parent is: the earn button's icon at x 350
  // lies inside a button centred at x 540.
  eng::Button& action(eng::Object& parent, std::string name, Rect r, std::string sprite, const std::string& caption,
                      eng::Component& target, std::string_view op) {
    return button(parent, std::move(name), r, std::move(sprite), caption, target, op);
  }

  // A round icon control with its word under it.
  eng::Button& roundControl(eng::Object& parent, std::string name, float x, float y, const char* sprite,
                            const char* word, eng::Component& target, std::string_view op) {
    eng::Button& b = button(parent, std::move(name), {x, y, 150, 155}, sprite, "", target, op);
    label(b.object(), "Caption", {x, y - 115, 240, 56}, word, 40, colors::white).bold = true;
    return b;
  }

  game::PanelSwitch& switchFor(eng::Object& panel, std::string name) {
    // The switch gets an object of its own beside the panel. On the panel it would be inactive
    // whenever the panel is closed, which is just when it has to open it.
    auto& s = w.create(std::move(name), canvasObj).add<game::PanelSwitch>();
    s.panel = panel;
    return s;
  }

  // A slider in the run's colours: a dark track, a coloured fill and a round knob.
  eng::Slider& slider(eng::Object& parent, std::string name, Rect r, eng::Color fillColor) {
    eng::Object& o = group(parent, std::move(name), r);
    auto& s = o.add<eng::Slider>();
    // The track takes presses and the fill does not, so the coloured part never stands between the
    // finger and the slider.
    image(o, "Background", {r.x, r.y, r.w, 44}, "bar_back", colors::white).raycastTarget = true;
    eng::Image& fill = image(o, "Fill", {r.x, r.y, r.w, 32}, "bar_fill", fillColor);
    fill.raycastTarget = false;
    eng::rectOf(fill.object()).stretch(6, 14, 6, 14);
    eng::Image& knob = image(o, "Handle", {r.x, r.y, 76, 76}, "dot", colors::white);
    auto& knobRect = eng::rectOf(knob.object());
    // Anchored to the left end at mid-height with no offset of its own, so its place comes from
    // the anchor alone.
    knobRect.anchorMin = knobRect.anchorMax = {0.f, 0.5f};
    knobRect.anchoredPosition = {0.f, 0.f};
    s.fillRect = eng::rectOf(fill.object());
    s.handleRect = knobRect;
    s.targetGraphic = knob;
    return s;
  }

  // The jugs the player holds, on a dark pill.
  void jugCounter(eng::Object& parent, Rect r) {
    // For a pill 320 wide centred at 540, the icon covers x 388 to 472 and the number's box 480 to
    // 680, so the two stay clear of each other. A much narrower pill would leave the number no
    // room, as its box is the width less 120.
    decoration(parent, "JugBack", r, "bar_back");
    decoration(parent, "JugIcon", {r.x - r.w / 2 + 50, r.y, 84, 84}, "icon_jug");
    eng::Label& count = label(parent, "jugFilled", {r.x + 40, r.y, r.w - 120, r.h}, "0", 60, colors::white);
    count.bold = true;
    count.object().add<game::juiceValueSetter>();
  }

  // --- the build ---

  void build() {
    buildMenus();
    buildFlow();
  }

  // The canvas with its flow controller, and the menus reached from home.
  void buildMenus() {
    // Comes first because the panels below name the sprites icon_gift, icon_levels, icon_tick and
    // icon_jug, which this call adds.
    registerRunPanelArt(eng::Engine::get().sprites);
    // The controller is found by its object's name, so that object must exist before the panels
    // are built.
    if (eng::Object* o = w.findAny("MyGameManager")) gm = o->get<game::MyGameManager>();
    if (!gm)
      eng::Engine::get().log.line(
          "config fault: the run's panels find no run controller; build the object \"MyGameManager\" first");

    canvasObj = &canvas(w, "RunCanvas", kCanvasOrder);
    cc = &canvasObj->add<game::canves_click>();
    // The click source sits on the canvas and not on a panel, so closing a panel does not switch
    // it off. buildSound hands the same source to the sound manager.
    cc->AudiosorcePlay = canvasObj->add<eng::AudioSource>();
    cc->AudiosorcePlay->playOnAwake = false;
    cc->btnSound = eng::Engine::get().audio.clip("click");
    cc->collectionSound = eng::Engine::get().audio.clip("coins");
    cc->privacyPolicyUrl = links::kPrivacyPolicy;
    cc->reviewBool = true;
    cc->Higlight_image = "store_cell_frame";
    cc->Normal_image = "store_cell";
    if (gm) {
      cc->gm = *gm;
      // Fields of the controller that are already filled are kept. The same test guards panelHome,
      // panelBossFight, PrivacyPolicy, Ads and loadingMine further down.
      if (!gm->canvesClick) gm->canvesClick = *cc;
      // Filled before buildHome, which looks up the chosen knife's sprite in this list.
      if (gm->allKnives.empty())
        for (int i = 0; i < kKnives; ++i) gm->allKnives.push_back("knife_" + std::to_string(i));
    }

    // The pause control is made first so that everything after it covers it. Home has to come
    // before the knife picker, which turns home's large knife into a button.
    buildHud();
    buildHome();
    buildLevels();
    buildKnifePicker();
  }

  // What play and its ends open, the shop among them, and the loading overlay over all.
  void buildFlow() {
    // Settings must come before the reset question and the sound, which use its switch and its
    // sliders. Moving a step changes what covers what: the privacy panel and then the loading
    // overlay are made last so that they lie over the other panels.
    buildSettings();
    buildDaily();
    buildPause();
    buildBossBanners();
    buildGameOver();
    buildReview();
    buildCompletion();
    buildStore();
    buildScoreBoard();
    buildPrompts();
    buildQuit();
    buildReset();
    buildPrivacy();
    buildLoading();
    buildSound();
  }

  // The pause control during play; the menus cover it.
  void buildHud() {
    eng::Object& hud = group(*canvasObj, "runHud");
    action(hud, "click_game_pause", {95, 1820, 130, 134}, "icon_pause", "", *cc, "click_game_pause");
  }

  void buildHome() {
    // Made without panel(): home has no board or pop-in animation, and it is left active, so it is
    // the menu that shows at first.
    eng::Object& home = group(*canvasObj, "panel_home");
    image(home, "Dim", kFullScreen, "", colors::dim);
    eng::Object& c = group(home, "Content");

    eng::Label& title = label(c, "Title", {540, 1560, 960, 200}, "KNIFE RUN", 150, colors::sun);
    title.bold = true;
    label(c, "Tagline", {540, 1430, 900, 80}, "Slice the fruit, dodge the rest!", 52, colors::cream);

    // The knife the player carries, large, over a soft light: tapping it opens the picker.
    decoration(c, "Glow", {540, 1120, 520, 520}, "wheel_burst").color = {1, 1, 1, 0.35f};
    eng::Image& knife = image(c, "knifeShow", {540, 1120, 110, 440}, "knife_0");
    knife.preserveAspect = true;
    knife.object().transform.setLocalAngleZ(-30);
    // A stored number outside the list leaves knife_0 in the picture; with eight knives, -1 and 8
    // are both turned away. Without a controller there is no list, and the picture stays as it is
    // too.
    if (gm) {
      const int32_t chosen = eng::Engine::get().settings.getInt("currentKnife");
      if (chosen >= 0 && size_t(chosen) < gm->allKnives.size()) knife.sprite = gm->allKnives[size_t(chosen)];
    }
    // Kept for buildKnifePicker, which adds the button once there is a panel to open.
    knifeShow = &knife;

    action(c, "play_btn", {540, 800, 600, 190}, "button_green", "PLAY", *cc, "play_btn");

    // The earn control: a video's worth of jugs.
    eng::Button& earn = action(c, "WatchVediotoErn", {540, 620, 520, 120}, "button_orange", "", *cc, "WatchVediotoErn");
    decoration(earn.object(), "VideoIcon", {350, 620, 84, 87}, "icon_video");
    // The amount is fixed text. If WatchVediotoErn comes to pay another number of jugs, this has
    // to be changed by hand.
    label(earn.object(), "Caption", {560, 620, 300, 90}, "+5", 64, colors::white).bold = true;
    decoration(earn.object(), "JugIcon", {660, 620, 80, 80}, "icon_jug");

    // The five controls stand 195 apart and are 150 wide, which leaves 45 between neighbours.
    const float y = 400;
    roundControl(c, "settingBtn_click", 150, y, "icon_settings", "SETTINGS", *cc, "settingBtn_click");
    roundControl(c, "storeBtn_click", 345, y, "icon_store", "SHOP", *cc, "storeBtn_click");
    roundControl(c, "clicl_levelBtn", 540, y, "icon_levels", "LEVELS", *cc, "clicl_levelBtn");
    roundControl(c, "dailyBtn_click", 735, y, "icon_gift", "GIFTS", *cc, "dailyBtn_click");
    roundControl(c, "Home_btn", 930, y, "icon_home", "MAIN GAME", *cc, "Home_btn");

    cc->panel_home = home;
    if (gm && !gm->panelHome) gm->panelHome = home;
  }

  // Four chapters of levels in a list that snaps a chapter into the middle. Done levels carry a
  // tick, the level to play is the one that can be tapped, the rest are locked; the list is made
  // from the store with the scene, which every level's end reloads.
  void buildLevels() {
    eng::Object& p = panel("panel_level", "LEVELS", {540, 945, 1000, 1010}, 1375);
    eng::Object& c = content(p);
    action(c, "back_store", {960, 1420, 120, 124}, "icon_close", "", *cc, "back_store");
    label(c, "Hint", {540, 1300, 900, 60}, "Swipe to see every chapter", 42, colors::ink);

    eng::Object& view = group(c, "levelView", kLevelView);
    // Cuts off the chapters that lie outside the view, since the row is wider than the view.
    view.add<eng::RectMask2D>();
    // Fully transparent, yet it takes presses, so a drag can start between the cards and on any
    // part of them that lets presses through.
    image(view, "DragArea", kLevelView, "", {1, 1, 1, 0});
    eng::Object& row = group(view, "Content", kLevelView);
    auto& rowRect = *row.get<eng::RectTransform>();
    rowRect.anchorMin = rowRect.anchorMax = {0.5f, 0.5f};
    // 2 * 580 + 340 = 1500 wide. Half of that, 750, is the first chapter's distance from the row's
    // middle, 580, plus half a card, 170, so the row's left edge is also the first card's.
    rowRect.sizeDelta = {2 * kChapterPages[0] + kChapterW, kChapterH};
    rowRect.anchoredPosition = {kChapterPages[0], 0.f};

    auto& scroll = view.add<eng::ScrollRect>();
    scroll.content = rowRect;
    scroll.horizontal = true;
    scroll.vertical = false;
    // The list itself must not pull the row back at its ends, as that would work against the snap,
    // which sets the final position.
    scroll.movementType = eng::ScrollRect::MovementType::Unrestricted;
    scroll.inertia = false;  // the snap decides where a drag ends
    auto& snap = view.add<game::scrollRectScript>();
    snap.scr = scroll;
    snap.speed = 900;
    auto& trigger = view.add<eng::EventTrigger>();
    // Both ends of a touch go to the snap, which needs them to know when the finger holds the row
    // and when it may move it.
    trigger.pointerDown.bind(snap, "mouseDn");
    trigger.pointerUp.bind(snap, "mouseUp");

    // The first start reads no level yet: the controller seeds it as the canvas wakes.
    const int32_t stored = eng::Engine::get().settings.getInt("Level", 1);
    // Card centres follow from the pages: the second chapter lies at 540 + 580 - 240 = 880, and
    // moving the row left by 340, from page 580 to page 240, brings it to 540, the middle of the
    // view.
    for (int ch = 0; ch < kChapters; ++ch) {
      // A chapter's centre in canvas units, with the row at the first chapter's page.
      const float cx = kLevelView.x + kChapterPages[0] - kChapterPages[ch];
      eng::Object& card = group(row, "Chapter" + std::to_string(ch + 1), {cx, kLevelView.y, kChapterW, kChapterH});
      image(card, "Back", {cx, kLevelView.y, kChapterW, kChapterH}, "panel", colors::cream).raycastTarget = false;
      label(card, "Caption", {cx, kLevelView.y + 290, 300, 70}, "CHAPTER " + std::to_string(ch + 1), 46, colors::berry)
          .bold = true;
      for (int i = 0; i < kLevelsPerChapter; ++i) {
        const int level = ch * kLevelsPerChapter + i;  // as stored: the first level is 0
        // Two columns of four rows, filled from left to right. In the third chapter i = 5 is
        // stored level 21 and shown as 22; it goes to the right column of the third row, at y 920
        // + 170 - 300 = 790.
        const float x = cx + (i % 2 == 0 ? -75.f : 75.f);
        const float y = kLevelView.y + 170 - float(i / 2) * 150;
        levelTile(card, level, stored, {x, y, 130, 130});
      }
    }
    cc->panel_level = p;
  }

  // Compares one tile with the stored level. With 5 stored, levels 0 to 4 are done and ticked,
  // level 5 is the button that reads 6, and from 6 on they are locked. With 32 or more stored,
  // which is past the last tile, all tiles show as done.
  void levelTile(eng::Object& card, int level, int32_t stored, Rect r) {
    const std::string name = "Level" + std::to_string(level + 1);
    const std::string number = std::to_string(level + 1);
    if (level == stored) {
      // The only tile that plays: it enables level play and starts it.
      eng::Button& b = action(card, name, r, "button_green", number, *cc, "playBtn");
      // Adds a second operation to the same press, after the playBtn that action() bound.
      bind(b, *cc, "play_level");
      return;
    }
    eng::Image& tile = image(card, name, r, level < stored ? "button_blue" : "button_grey");
    // The tile only shows a state, so presses go through it to the drag area and a swipe can begin
    // on it.
    tile.raycastTarget = false;
    label(tile.object(), "Number", r, number, 56, colors::white).bold = true;
    if (level < stored)
      decoration(tile.object(), "Done", {r.x + 44, r.y - 44, 56, 56}, "icon_tick");
    else
      decoration(tile.object(), "Lock", {r.x + 42, r.y - 42, 58, 60}, "icon_lock");
  }

  // The knife picker: browse every knife large; one the shop still sells shows its lock and a way
  // to the shop.
  void buildKnifePicker() {
    eng::Object& p = panel("panel_knives", "YOUR KNIVES");
    eng::Object& c = content(p);
    // Opening and closing go through this switch, while the knife choice itself goes to
    // canves_click.
    auto& opener = switchFor(p, "knifePicker");
    action(c, "Hide", {905, 1490, 120, 124}, "icon_close", "", opener, "Hide");
    if (knifeShow) {
      auto& b = knifeShow->object().add<eng::Button>();
      // One press does two things: it opens the panel and has the controller check the lock, so
      // the preview and the shop button fit the current knife.
      bind(b, opener, "Show");
      bind(b, *cc, "check_lock");
    }

    eng::Image& preview = image(c, "knifSElect", {540, 1190, 100, 400}, "knife_0");
    preview.preserveAspect = true;
    preview.raycastTarget = false;
    preview.object().transform.setLocalAngleZ(-30);
    cc->knifSElect = preview;
    eng::Image& lock = decoration(c, "imgLock", {680, 1060, 116, 120}, "icon_lock");
    // Lock and shop button start hidden; canves_click holds both, so it can show them for a knife
    // that is not owned.
    lock.object().setActive(false);
    cc->imgLock = lock.object();

    eng::Button& shop =
        action(c, "storeBtn_click", {540, 930, 520, 130}, "button_orange", "GET IT IN THE SHOP", *cc, "storeBtn_click");
    shop.object().setActive(false);
    cc->btnBuy.push_back(shop.object());

    for (int i = 0; i < kKnives; ++i) {
      // Cells stand 200 apart around x 540: columns at 240, 440, 640 and 840, rows at y 750 and
      // 570. Knife 5 is the second cell of the lower row, at x 440.
      const float x = 540 + (float(i % 4) - 1.5f) * 200;
      const float y = 750 - float(i / 4) * 180;
      eng::Image& face = image(c, "knivesBtn" + std::to_string(i + 1), {x, y, 180, 150}, "store_cell");
      auto& b = face.object().add<eng::Button>();
      // A listener is used because the press must carry a number. That number counts from 1, while
      // sprite names, list positions and ownership keys count from 0. The captured Ref is tested
      // first, so a press after the controller has gone does nothing.
      b.onClick.addListener([target = eng::Ref<game::canves_click>(cc), num = i + 1] {
        if (target) target->click_knifSelect(num);
      });
      const std::string sprite = "knife_" + std::to_string(i);
      eng::Image& thumb = image(face.object(), "Thumb", {x, y, 34, 136}, sprite);
      thumb.raycastTarget = false;
      thumb.preserveAspect = true;
      thumb.object().transform.setLocalAngleZ(-45);
      // The large picture the preview takes; never drawn here.
      eng::Image& large = image(face.object(), "Large", {x, y, 34, 136}, sprite);
      large.raycastTarget = false;
      large.object().setActive(false);
      // Entry i of the list is the cell whose press sends i + 1, so the cells have to be added in
      // knife order.
      cc->knivesBtn.push_back(face.object());
      // A lock while the knife is not the player's: the shop's ownership key decides. Knife 0 is
      // everybody's, even before the shop has first opened and said so in the store.
      if (i == 0) continue;
      eng::Object& lockHolder = group(face.object(), "Locking", {x, y, 180, 150});
      // The key comes from the shop's own function, so the picker and the shop cannot come to
      // disagree about its name.
      lockHolder.add<game::KnifeLocking>().knifeUnlocked = game::MyLevelsLocker::ownedKey(i);
      decoration(lockHolder, "Lock", {x + 58, y - 46, 50, 52}, "icon_lock");
    }
  }

  void buildSettings() {
    eng::Object& p = panel("panel_setting", "SETTINGS");
    eng::Object& c = content(p);
    action(c, "back_store", {905, 1490, 120, 124}, "icon_close", "", *cc, "back_store");

    // Writes the caption 70 above the centre of the slider that follows it, so both must be given
    // the same y.
    auto row = [&](const char* word, float y) {
      label(c, std::string(word) + "Caption", {540, y + 70, 760, 70}, word, 50, colors::ink).bold = true;
    };
    row("MUSIC", 1200);
    musicSlider = &slider(c, "musicSlider", {540, 1200, 640, 80}, colors::sky);
    // Only a starting position for the knob. It is set without notice, and nothing listens yet:
    // buildSound binds the volume handlers once the sound manager exists.
    musicSlider->setValueWithoutNotify(0.8f);
    row("SOUND", 1030);
    soundSlider = &slider(c, "soundSlider", {540, 1030, 640, 80}, colors::leaf);
    soundSlider->setValueWithoutNotify(1.f);

    // The row is made only if the player's mover has no slider yet, so a slider wired elsewhere is
    // neither replaced nor doubled.
    if (gm && gm->player)
      if (auto* mover = gm->player->get<game::SASPlayer>(); mover && !mover->MoveSpeed) {
        row("KNIFE SPEED", 860);
        eng::Slider& speed = slider(c, "MoveSpeed", {540, 860, 640, 80}, colors::sun);
        // The slider holds a tenth of the speed, so its range of 0.1 to 1 stands for speeds 1 to
        // 10, and a mover at speed 6 starts at 0.6. The lower end keeps the player from setting a
        // speed of zero.
        speed.minValue = 0.1f;
        speed.maxValue = 1.f;
        speed.setValueWithoutNotify(mover->speed / 10.f);
        // Bound after the starting value is in place, so that building the panel does not change
        // the mover's speed.
        speed.onValueChanged.bind(*mover, "speed_1");
        mover->MoveSpeed = speed;
      }

    action(c, "PrivacyPolicy", {540, 690, 600, 120}, "button_blue", "PRIVACY POLICY", *cc, "PrivacyPolicy");
    // The question it opens is made later, to stack over this panel.
    resetQuestion = &w.create("resetQuestion", canvasObj).add<game::PanelSwitch>();
    // The switch has no panel yet at this point; buildReset supplies it, so the button works only
    // once that step has run too.
    action(c, "resetProgress", {540, 540, 600, 120}, "button_red", "RESET PROGRESS", *resetQuestion, "Show");
    cc->panel_setting = p;
  }

  void buildDaily() {
    eng::Object& p = panel("panel_dailyBomes", "DAILY GIFTS");
    eng::Object& c = content(p);
    action(c, "back_store", {905, 1490, 120, 124}, "icon_close", "", *cc, "back_store");

    auto& rewards = p.add<eng::DailyRewards>();
    for (int32_t jugs : kDailyJugs) rewards.rewards.push_back({"jugs", jugs});
    auto& view = p.add<eng::DailyRewardsPanel>();
    view.rewards = rewards;
    // Sits on the canvas and not on the gift panel, so it is already active before the player
    // first opens the panel.
    auto& listener = canvasObj->add<game::DailyClaimListener>();
    listener.rewards = rewards;

    const int days = int(std::size(kDailyJugs));
    for (int d = 0; d < days; ++d) {
      // Four days on the first row, the last three, the week's big one among them, on the second.
      const bool first = d < 4;
      // Four cells at x 240, 440, 640 and 840, then three centred below them at 340, 540 and 740.
      // The row break at 4 and the offsets of 1.5 and 1 belong together and assume seven days.
      const float x = first ? 540 + (float(d) - 1.5f) * 200 : 540 + (float(d - 4) - 1.f) * 200;
      const float y = first ? 1170 : 930;
      eng::Object& cell = group(c, "Day" + std::to_string(d + 1), {x, y, 180, 210});
      decoration(cell, "Back", {x, y, 180, 210}, "store_cell");
      label(cell, "Caption", {x, y + 70, 170, 50}, "DAY " + std::to_string(d + 1), 38, colors::ink).bold = true;
      decoration(cell, "Jug", {x, y - 5, 84, 84}, "icon_jug");
      label(cell, "Amount", {x, y - 72, 170, 56}, std::string("x").append(std::to_string(kDailyJugs[d])), 46, colors::berry).bold = true;
      eng::Image& today = decoration(cell, "Today", {x, y, 200, 230}, "store_cell_frame");
      today.object().setActive(false);
      // Made after the caption, jug and amount so that its shade covers them. It starts hidden, as
      // the frame for today does.
      eng::Object& claimed = group(cell, "Claimed", {x, y, 180, 210});
      decoration(claimed, "Shade", {x, y, 180, 210}, "store_cell").color = kLockShade;
      decoration(claimed, "Tick", {x, y, 100, 100}, "icon_tick");
      claimed.setActive(false);
      // Cells are added in the order of the rewards above, so entry d of both lists is the same
      // day.
      view.days.push_back(cell);
    }
    view.statusText = label(c, "Status", {540, 760, 800, 70}, "", 46, colors::ink);
    view.claimButton = action(c, "ClaimToday", {540, 610, 480, 140}, "button_green", "CLAIM", view, "ClaimToday");
    cc->panel_dailyBomes = p;
  }

  void buildPause() {
    eng::Object& p = panel("panel_GamePause", "PAUSED", {540, 980, 820, 800}, 1290);
    eng::Object& c = content(p);
    action(c, "click_resume", {540, 1130, 560, 150}, "button_green", "RESUME", *cc, "click_resume");
    action(c, "click_restart", {540, 960, 560, 150}, "button_blue", "RESTART", *cc, "click_restart");
    action(c, "Home_btn", {540, 790, 560, 150}, "button_grey", "HOME", *cc, "Home_btn");
    cc->panel_GamePause = p;

    // The countdown is a sibling of the pause panel and not part of it, so it can show after that
    // panel has closed. It has neither dim nor board, and the field stays visible behind the
    // digit.
    eng::Object& count = group(*canvasObj, "panel_count");
    eng::Label& digit = label(count, "coutText", {540, 1000, 600, 420}, "3", 320, colors::sun);
    digit.bold = true;
    count.setActive(false);
    cc->panel_count = count;
    cc->coutText = digit;
  }

  void buildBossBanners() {
    cc->bossShowpanel = banner("bossShowpanel", "HERE COMES THE BOSS!", colors::berry);
    cc->bossDefeat = banner("bossDefeat", "BOSS DEFEATED!", colors::sun);
    // A banner the controller already has is kept, and no second one is made.
    if (gm && !gm->panelBossFight) gm->panelBossFight = banner("panelBossFight", "BOSS FIGHT!", colors::white);
  }

  void buildGameOver() {
    eng::Object& p = panel("panel_gameOver", "GAME OVER", {540, 1010, 860, 940}, 1400);
    eng::Object& c = content(p);
    decoration(c, "Face", {540, 1200, 300, 218}, "face_sad");
    label(c, "Text", {540, 1020, 760, 80}, "One hit and the run is over!", 48, colors::ink);
    action(c, "click_restart", {360, 830, 320, 140}, "button_blue", "RETRY", *cc, "click_restart");
    action(c, "Home_btn", {720, 830, 320, 140}, "button_grey", "HOME", *cc, "Home_btn");
    action(c, "storeBtn_click", {540, 670, 520, 120}, "button_orange", "KNIFE SHOP", *cc, "storeBtn_click");
    cc->panel_gameOver = p;
  }

  // Offered once a scene, at the first game over: a rating, or a "no thanks" that comes up a
  // moment later as the third child of the panel.
  void buildReview() {
    eng::Object& p = panel("panel_review", "ENJOYING IT?", {540, 960, 860, 860}, 1300);
    eng::Object& c = content(p);
    label(c, "Text", {540, 1140, 760, 160}, "A rating helps us make more levels.", 50, colors::ink);
    auto& rate = p.add<game::nativesharing>();
    rate.rateLink = links::kStorePage;
    eng::Button& yes = action(c, "RateUs", {540, 950, 560, 150}, "button_green", "RATE THE GAME", rate, "RateUs");
    // The rating press also runs the operation of "no thanks", so either answer ends the offer the
    // same way.
    bind(yes, *cc, "review_no");
    // Goes on the panel itself and not on its Content: after Dim and Content this makes it the
    // third child. Adding another child to the panel before it would move it out of that place.
    eng::Button& no = action(p, "review_no", {540, 730, 440, 120}, "button_grey", "NO THANKS", *cc, "review_no");
    no.object().setActive(false);
    cc->panel_review = p;
  }

  void buildCompletion() {
    eng::Object& p = panel("panel_gameCompleat", "LEVEL COMPLETE", {540, 1050, 860, 860}, 1400);
    eng::Object& c = content(p);
    decoration(c, "Stars", {540, 1250, 600, 170}, "stars").color = colors::sun;
    label(c, "Caption", {540, 1110, 400, 60}, "LEVEL", 50, colors::ink).bold = true;
    eng::Label& done = label(c, "LevelDone", {540, 1030, 400, 110}, "1", 100, colors::berry);
    done.bold = true;
    done.object().add<game::LevelSetter2>().oneHai = true;
    jugCounter(c, {540, 900, 320, 96});
    // NEXT runs the same operation as RETRY and RESTART elsewhere. No level is chosen here; which
    // one follows depends on the stored level when the scene is built again.
    action(c, "click_restart", {360, 720, 320, 140}, "button_green", "NEXT", *cc, "click_restart");
    action(c, "Home_btn", {720, 720, 320, 140}, "button_grey", "HOME", *cc, "Home_btn");
    cc->panel_gameCompleat = p;
  }

  void buildStore() {
    eng::Object& p = panel("panel_store", "KNIFE SHOP", {540, 960, 960, 1260}, 1500);
    eng::Object& c = content(p);
    action(c, "back_store", {935, 1560, 120, 124}, "icon_close", "", *cc, "back_store");
    // The locker sits on the shop panel, and the parts made below are put into its fields:
    // preview, lock, price, buy controls and the two lists of cells.
    auto& locker = p.add<game::MyLevelsLocker>();
    locker.notpressed = "store_cell";
    locker.pressed = "store_cell_frame";
    if (gm) locker.mg = *gm;

    decoration(c, "Spotlight", {540, 1230, 900, 300}, "store_spotlight");
    eng::Image& preview = image(c, "ShowOffImage", {540, 1230, 90, 360}, "knife_0");
    preview.preserveAspect = true;
    preview.raycastTarget = false;
    preview.object().transform.setLocalAngleZ(-60);
    locker.ShowOffImage = preview;
    locker.ShowOfflock = decoration(c, "ShowOfflock", {540, 1230, 140, 145}, "icon_lock").object();

    // Two ways to buy: the buy control, and the price tag itself.
    eng::Button& price = action(c, "buyButton2", {360, 1010, 280, 110}, "bar_back", "", locker, "BuyKnife");
    decoration(price.object(), "Jug", {275, 1010, 76, 76}, "icon_jug");
    eng::Label& cost = label(price.object(), "buyButtonprice", {400, 1010, 150, 90}, "20", 60, colors::white);
    cost.bold = true;
    locker.buyButton2 = price;
    locker.buyButtonprice = cost;
    locker.buyButton = action(c, "buyButton", {700, 1010, 320, 130}, "button_green", "BUY", locker, "BuyKnife");

    for (int i = 0; i < kKnives; ++i) {
      const float x = 540 + (float(i % 4) - 1.5f) * 210;
      const float y = 800 - float(i / 4) * 200;
      eng::Image& face = image(c, "knife" + std::to_string(i), {x, y, 190, 160}, "store_cell");
      auto& b = face.object().add<eng::Button>();
      // Sends the index counting from 0, unlike the picker's cells, which send a number counting
      // from 1.
      b.onClick.addListener([target = eng::Ref<game::MyLevelsLocker>(locker), i] {
        if (target) target->KinfeClicked(i);
      });
      eng::Image& knife = image(face.object(), "Knife", {x, y, 34, 140}, "knife_" + std::to_string(i));
      knife.raycastTarget = false;
      knife.preserveAspect = true;
      knife.object().transform.setLocalAngleZ(-45);
      // The shade lies over the cell but lets presses through, so a locked knife can still be
      // selected and then bought.
      eng::Image& shade =
          image(face.object(), "LockedKnife" + std::to_string(i), {x, y, 190, 160}, "store_cell", kLockShade);
      shade.raycastTarget = false;
      decoration(shade.object(), "Padlock", {x + 60, y - 48, 54, 56}, "icon_lock");
      // The two lists run in step: entry i of each belongs to knife i. Knife 0 gets a shade as
      // well, which keeps the indices equal.
      locker.SelectableKnives.push_back(face.object());
      locker.LockedKnives.push_back(shade.object());
    }
    // The price in this line is plain text and does not follow a change of the real price.
    label(c, "Hint", {540, 470, 860, 60}, "Every knife costs 20 full jugs", 42, colors::ink);
    cc->panel_store = p;
    cc->mll = locker;
  }

  // The jugs and the level along the top edge, over the shop and the menus.
  void buildScoreBoard() {
    // Counter and badge are children of the canvas, not of a panel, so canves_click can show or
    // hide them whichever menu is open.
    eng::Object& board = group(*canvasObj, "panel_scoreBoad", {880, 1835, 320, 96});
    jugCounter(board, {880, 1835, 320, 96});
    cc->panel_scoreBoad = board;

    eng::Object& badge = group(*canvasObj, "SliderLevel", {540, 1835, 380, 96});
    decoration(badge, "Back", {540, 1835, 380, 96}, "bar_back");
    eng::Label& level = label(badge, "LevelText", {540, 1835, 360, 90}, "LEVEL : 1", 56, colors::white);
    level.bold = true;
    level.object().add<game::level_setter>();
    cc->SliderLevel = badge;
  }

  void buildPrompts() {
    eng::Object& reward = panel("aku1", "NEW KNIFE!");
    eng::Object& rc = content(reward);
    decoration(rc, "Burst", {540, 1080, 560, 560}, "wheel_burst").color = {1, 1, 1, 0.5f};
    eng::Image& knife = decoration(rc, "Knife", {540, 1080, 100, 400}, "knife_1");
    knife.preserveAspect = true;
    knife.object().transform.setLocalAngleZ(-30);
    label(rc, "Text", {540, 800, 760, 80}, "A new knife is yours to keep.", 48, colors::ink);
    action(rc, "HideCongrats", {540, 640, 440, 140}, "button_green", "GREAT!", *cc, "HideCongrats");
    cc->aku1 = reward;

    eng::Object& rating = panel("aku2", "RATE US?", {540, 980, 860, 760}, 1270);
    eng::Object& ac = content(rating);
    label(ac, "Text", {540, 1110, 760, 160}, "Having fun? Tell others what you think!", 50, colors::ink);
    // The component that opens the store page sits on the prompt, as it does on the review panel,
    // and each has its own link to set.
    auto& rate = rating.add<game::nativesharing>();
    rate.rateLink = links::kStorePage;
    auto& close = switchFor(rating, "ratingPrompt");
    eng::Button& yes = action(ac, "RateUs", {540, 920, 520, 150}, "button_green", "RATE", rate, "RateUs");
    // The same press opens the rating and closes the prompt; LATER below only closes it.
    bind(yes, close, "Hide");
    action(ac, "Hide", {540, 750, 440, 120}, "button_grey", "LATER", close, "Hide");
    cc->aku2 = rating;
  }

  void buildQuit() {
    eng::Object& p = panel("Quit_panel", "QUIT?", {540, 1030, 820, 580}, 1225);
    eng::Object& c = content(p);
    label(c, "Text", {540, 1080, 760, 120}, "Leave the game now?", 56, colors::ink);
    action(c, "btn_yes", {360, 900, 320, 140}, "button_red", "YES", *cc, "btn_yes");
    action(c, "btn_no", {720, 900, 320, 140}, "button_green", "NO", *cc, "btn_no");
    cc->Quit_panel = p;
  }

  void buildReset() {
    eng::Object& p = panel("panel_reset", "RESET?", {540, 1030, 860, 660}, 1265);
    eng::Object& c = content(p);
    label(c, "Text", {540, 1100, 760, 180}, "Every knife, jug, coin and level of both games will be gone for good.", 48,
          colors::ink);
    // Completes the switch that buildSettings made. The pointer is used without a test, so
    // buildSettings must have run first.
    resetQuestion->panel = p;
    action(c, "ResetPlayerPrafabs", {360, 880, 320, 140}, "button_red", "ERASE", *cc, "ResetPlayerPrafabs");
    action(c, "Hide", {720, 880, 320, 140}, "button_green", "KEEP", *resetQuestion, "Hide");
  }

  // The run's privacy choice, over everything but the loading overlay, until the player accepts.
  void buildPrivacy() {
    // Without a controller nobody could take the answer, so no panel is made; one that the
    // controller already has is left alone. Leaving here also skips the Ads holder below.
    if (!gm || gm->PrivacyPolicy) return;
    eng::Object& p = panel("PrivacyPolicy", "PRIVACY", {540, 990, 900, 780}, 1285);
    eng::Object& c = content(p);
    label(c, "Text", {540, 1120, 780, 180},
          "Your progress stays on this device. Ads may use an advertising identifier.", 46, colors::ink);
    action(c, "PrivacyPolicy", {540, 930, 520, 110}, "button_blue", "READ THE POLICY", *cc, "PrivacyPolicy");
    action(c, "accepted_policy", {360, 760, 320, 140}, "button_green", "ACCEPT", *gm, "accepted_policy");
    action(c, "decline_policy", {720, 760, 320, 140}, "button_grey", "DECLINE", *gm, "decline_policy");
    // Overrides the hidden state that panel() leaves: the question is open from the start unless
    // the stored value is exactly 1.
    p.setActive(eng::Engine::get().settings.getInt("PolicyAccepted") != 1);
    gm->PrivacyPolicy = p;
    // An empty, inactive holder over the bottom 160 units of the canvas, made only if the
    // controller has none.
    if (!gm->Ads) {
      eng::Object& ads = group(*canvasObj, "Ads", {540, 80, 1080, 160});
      ads.setActive(false);
      gm->Ads = ads;
    }
  }

  void buildLoading() {
    // Left active, unlike the panels, so it covers the canvas as soon as it is built. Its opaque
    // background is an ordinary image and is not told to let presses through.
    eng::Object& o = group(*canvasObj, "Loadingimage");
    image(o, "Back", kFullScreen, "bg_menu");
    image(o, "Logo", {540, 1200, 900, 396}, "logo").raycastTarget = false;
    label(o, "Text", {540, 760, 800, 90}, "LOADING...", 64, colors::white).bold = true;
    decoration(o, "BarBack", {540, 640, 700, 60}, "bar_back");
    eng::Image& fill = image(o, "bar", {540, 640, 680, 44}, "bar_fill", colors::sun);
    fill.raycastTarget = false;
    // This bar grows by showing more of one picture of fixed size, not by changing its rectangle
    // as the sliders do. It starts empty.
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0);
    auto& bar = o.add<game::myloadingbar>();
    bar.bar = fill;
    if (gm) bar.mgm = *gm;
    cc->mbr = bar;
    cc->Loadingimage = o;
    if (gm && !gm->loadingMine) gm->loadingMine = o;
  }

  // The run's music and the volumes of its sources.
  void buildSound() {
    // Has no parent, so the music does not depend on the canvas or on any panel being active.
    eng::Object& music = w.create("runMusic");
    auto& source = music.add<eng::AudioSource>();
    source.clip = eng::Engine::get().audio.clip("music_loop");
    source.loop = true;
    auto& sm = music.add<game::SoundManager>();
    if (gm) {
      sm.gm = *gm;
      sm.gmAvdio = gm->sound;
      // If there is no player, or it has no source, the manager's PlayerSound simply stays unset.
      if (gm->player)
        if (auto* s = gm->player->get<eng::AudioSource>()) sm.PlayerSound = s;
    }
    sm.btnsound = cc->AudiosorcePlay;
    // Both sliders come from buildSettings and are used without a test, so that step must have run
    // before.
    sm.musicSlider = *musicSlider;
    sm.soundSlider = *soundSlider;
    // Bound last, so that the first move of a slider finds the manager with its sources already
    // filled in.
    musicSlider->onValueChanged.bind(sm, "musicChange");
    soundSlider->onValueChanged.bind(sm, "soundChange");
  }

  // Left by one step for a later one: buildHome sets the knife picture for buildKnifePicker, and
  // buildSettings sets the sliders for buildSound and the switch for buildSettings' own button and
  // buildReset.
  eng::Image* knifeShow = nullptr;
  eng::Slider* musicSlider = nullptr;
  eng::Slider* soundSlider = nullptr;
  game::PanelSwitch* resetQuestion = nullptr;
};

}  // namespace

// Does both stages at once. The RunPanels object is gone when this returns, which is fine because
// no button or listener refers to it; they hold the components instead.
void buildRunPanels(eng::World& world) { RunPanels{world}.build(); }

// Gives the same build in two parts, so a caller can spread the work. They must run in this order
// and once each, since the second uses the canvas and controller that the first found. Both
// functions share one RunPanels, which lives as long as either of them does; it holds the world by
// reference, so the world has to outlive them.
std::vector<std::function<void()>> runPanelStages(eng::World& world) {
  auto panels = std::make_shared<RunPanels>(RunPanels{world});
  return {[panels] { panels->buildMenus(); }, [panels] { panels->buildFlow(); }};
}

}  // namespace scenes
