#include "scenes/Scene0.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/Spawning.h"
#include "game/core/TutorialController.h"
#include "game/core/goDown.h"
#include "game/play/PlayerCollision.h"
#include "game/fx/CountdownText.h"
#include "game/ui/RatingDialog.h"
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "game/ui/WordBarLayout.h"
#include "scenes/AdPanels.h"
#include "scenes/Ambience.h"
#include "scenes/Bosses.h"
#include "scenes/Build.h"
#include "scenes/JugAndCustomers.h"
#include "scenes/Links.h"
#include "scenes/KnifeAndHazards.h"
#include "scenes/MainMenu.h"
#include "scenes/PlayField.h"
#include "scenes/SaveNotice.h"
#include "scenes/Sharing.h"
#include "scenes/StorePanel.h"
#include "scenes/WheelPanel.h"
#include "scenes/Tutorial.h"
#include "scenes/WordList.h"

namespace scenes {

namespace {

// World layout: the camera sees 20 units from bottom to top; the knife spins low on the screen.
constexpr float kCameraSize = 10.f;
constexpr glm::vec3 kKnifeHome{0.f, -4.5f, 0.f};
// How long the loading overlay covers a freshly built scene before the menu decision.
constexpr float kLoadingSeconds = 1.2f;
// Real seconds the white flash of a death takes to fade.
constexpr double kFlashFade = 0.5;
// Canvas units from one letter of the word bar to the next.
constexpr float kSlotPitch = 96.f;

struct Scene0 {
  eng::World& w;
  game::GameManager* gm = nullptr;
  game::UserInterfaceController* uic = nullptr;
  game::LoadingScreen* loading = nullptr;
  eng::Object* background = nullptr;
  eng::Object* music = nullptr;
  eng::Object* canvasObj = nullptr;
  eng::Object* menuContent = nullptr;
  eng::Object* progression = nullptr;
  game::TutorialController* tutorial = nullptr;
  HazardTemplates hazards{};

  // The build in the order the scene's objects come, shared out over frames in parts of about
  // the same size (see scene0Stages); each part may use what the ones before it made.
  void buildWorldAndMenu() {
    buildWorld();
    buildCanvas();
  }

  void finish() {
    buildJugAndCustomers(w, *gm, *canvasObj, hazards.bee);
    buildTutorial(w, *tutorial, *gm, *gm->tutorialsUI, hazards.bee);
    // Hints and notices of play are made after the panels; the flash of a death and the panels
    // still cover them, the ones the player opens over the ones play brings, and the privacy
    // notice of a first start over all.
    gm->Whiteu->setSiblingIndex(int(canvasObj->children().size()));
    for (const eng::ObjectRef& panel :
         {gm->wordCompletedPanel, gm->levelCompletePanel, gm->levelFailedPanel, gm->revivePanel, gm->rateUsPanel,
          uic->pausePanel, uic->knifeStorePanel, uic->wheel, uic->settingsPanel, uic->comingSoonPanel,
          gm->privacyPolicy})
      if (panel) panel->setSiblingIndex(int(canvasObj->children().size()));
    buildLoadingOverlay();
    buildSaveNotice(w);
    // The menu's spinning props show and hide with the menu itself.
    eng::Object& props = addAmbience(w, background, music);
    if (menuContent) props.setParent(menuContent, true);
    buildTestWidgets(w, *uic);
    buildAds(w);
  }

  void buildWorld() {
    mainCamera(w, kCameraSize);

    background = &sprite(w, nullptr, "Background", {0.f, 0.f, 5.f}, "bg_kitchen", {12.f, 21.5f}, -10);

    eng::Object& gmObj = w.create("GameManager");
    gmObj.setTag("GameManager");
    gm = &gmObj.add<game::GameManager>();
    gm->ad = gmObj.add<eng::AudioSource>();
    gm->levelCompletedSound = eng::Engine::get().audio.clip("level_complete");
    gm->levelFailedSound = eng::Engine::get().audio.clip("level_failed");
    for (std::string_view word : kWords) gm->allWords.emplace_back(word);

    // The level rides this container down past the knife.
    eng::Object& gdObj = w.create("gd");
    auto& descent = gdObj.add<game::goDown>();
    descent.stop = true;
    gm->gd = descent;

    eng::Object& player = sprite(w, nullptr, "player", kKnifeHome, "knife_0", {0.9f, 3.6f}, 5);
    player.setTag("Player");
    auto& capsule = player.add<eng::CapsuleCollider2D>();
    capsule.setSize({0.5f, 3.4f});
    gm->playerCollider = capsule;
    gm->pc = player.add<game::PlayerCollision>();
    gm->player = player;
    player.setActive(false);

    eng::Object& jug = sprite(w, nullptr, "jug", {-3.5f, -7.5f, 0.f}, "jug", {2.4f, 3.0f}, 4);
    eng::Object& target = w.create("Target", &jug);
    target.setTag("Target");
    target.transform.setLocalPosition({0.f, 0.6f, 0.f});
    gm->jug = jug;

    eng::Object& spawn = w.create("spawnManager");
    gm->sp = spawn.add<game::Spawning>();
    gm->spawnManager = spawn;
    spawn.setActive(false);

    music = &w.create("bgMusic");
    music->setTag("bgMusic");
    auto& musicSource = music->add<eng::AudioSource>();
    musicSource.clip = eng::Engine::get().audio.clip("music_loop");
    musicSource.loop = true;
    musicSource.playOnAwake = true;
    musicSource.volume = 1.f;  // its control halves it and frees it from the global volume
    gm->bgMusic = *music;

    gm->BL = w.create("BL");
    gm->BR = w.create("BR");

    eng::Object& tutorials = w.create("tutorials");
    tutorials.setActive(false);
    gm->tutorials = tutorials;

    for (const char* name : {"confeti", "confeti2"}) {
      eng::Object& c = w.create(name);
      c.transform.setLocalPosition({0.f, 6.f, 0.f});
      c.setActive(false);
      (std::string(name) == "confeti" ? gm->confeti : gm->confeti2) = c;
    }


    eng::Object& uiObj = w.create("ui");
    uic = &uiObj.add<game::UserInterfaceController>();
    uic->gm = gmObj;
    uiObj.add<eng::AudioSource>();
    uic->clickSound = eng::Engine::get().audio.clip("click");
    gm->ui = *uic;
  }

  // The knife, the hazards and the play field need the controller's objects and the canvas.
  void buildPlay() {
    tutorial = &gm->tutorials->add<game::TutorialController>();
    KnifeParts knife = buildKnife(w, *gm->player, *gm, *gm->HUDPanel, background, tutorial);
    gm->knifeImage = *knife.knifeImage;
    hazards = buildHazardTemplates(w, *canvasObj, tutorial);
    buildPlayField(w, *gm, hazards);
    buildSpawnNotices(*canvasObj, *gm->sp);
    // The level's progress leaves with the field when the boss comes; the knife's health stays.
    gm->sp->progression = progression;
  }

  void buildBosses() { scenes::buildBosses(w, *canvasObj, *gm->sp); }

  void buildCanvas() {
    eng::Object& c = canvas(w, "Canvas", 0);
    canvasObj = &c;
    buildMainMenu(c);
    buildHud(c);
    buildWordBar(c);
  }

  void buildMainMenu(eng::Object& c) {
    menuContent = &scenes::buildMainMenu(w, c, *gm, *uic, *background);
    buildShareControls(w, *menuContent);
  }

  void buildHud(eng::Object& c) {
    eng::Object& hud = group(c, "HUDPanel");
    eng::Object& progress = group(hud, "progression");
    progression = &progress;
    // The bar keeps right of the pause control in the top left corner.
    image(progress, "ProgressBack", {560, 1810, 580, 56}, "bar_back", colors::white);
    auto& fill = image(progress, "fillbar", {560, 1810, 560, 40}, "bar_fill", colors::leaf);
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    gm->fillbar = fill;
    gm->textCurrentLevel = label(progress, "textCurrentLevel", {205, 1810, 110, 110}, "1", 64, colors::ink);
    gm->textNextLevel = label(progress, "textNextLevel", {915, 1810, 110, 110}, "2", 64, colors::ink);
    gm->HUDPanel = hud;
    uic->HUD = hud;
    hud.setActive(false);

    eng::Object& go = group(c, "sabrun", {540, 1250, 800, 200});
    label(go, "Text", {540, 1250, 800, 200}, "GET READY", 110, colors::berry).bold = true;
    uic->sabrun = go;
    go.setActive(false);

    eng::Object& count = group(c, "threeTwoOne", {540, 1000, 500, 300});
    auto& countText = label(count, "CountdownText", {540, 1000, 500, 300}, "3", 240, colors::sun);
    countText.bold = true;
    count.add<game::CountdownText>().text = countText;
    gm->threeTwoOne = count;
    count.setActive(false);
  }

  void buildWordBar(eng::Object& c) {
    eng::Object& bar = group(c, "wordsTextGO", {540, 1660, 1000, 130});
    // See-through enough that fruit coming down from above the screen show behind it.
    image(bar, "WordBarBack", {540, 1660, 1000, 130}, "word_bar", {1.f, 1.f, 1.f, 0.72f});
    auto& anim = bar.add<eng::Animator>();
    auto barAnim = std::make_shared<eng::AnimatorController>();
    barAnim->parameters.push_back(eng::AnimParameter("In", eng::AnimParamType::Bool, 0));
    barAnim->states.push_back(eng::AnimState("Out", 0.3, true));
    barAnim->states.push_back(eng::AnimState("In", 0.3, true));
    barAnim->transitions.push_back(eng::AnimTransition("Out", "In", {eng::AnimCondition::isTrue("In")}));
    barAnim->transitions.push_back(eng::AnimTransition("In", "Out", {eng::AnimCondition::isFalse("In")}));
    anim.controller = barAnim;
    anim.setEnabled(false);  // play start enables it
    gm->wordsTextAnim = anim;
    eng::Object& layer1 = group(bar, "wordText", {540, 1660, 1000, 130});
    eng::Object& layer2 = group(bar, "wordText2", {540, 1660, 1000, 130});
    for (int i = 0; i < 10; ++i) {
      const float x = 540 + (float(i) - 4.5f) * kSlotPitch;
      gm->wordText[size_t(i)] = label(layer1, "Slot" + std::to_string(i), {x, 1660, 90, 110}, "", 70, colors::ink);
      gm->wordText2[size_t(i)] =
          label(layer2, "Slot" + std::to_string(i), {x, 1660, 90, 110}, "", 70, {0.6f, 0.6f, 0.65f, 0.55f});
    }
    // The second layer is the faded letter under the first: drawn first.
    layer2.setSiblingIndex(0);
    auto& layout = bar.add<game::WordBarLayout>();
    for (const auto& slot : gm->wordText2) layout.slots.emplace_back(slot);
    layout.layers = {layer1, layer2};
    layout.pitch = kSlotPitch;
    gm->wordsTextGO = bar;
    bar.setActive(false);
  }

  // The canvas's panels, in three parts: the store's grid alone is as large as either of the others.
  void buildPanels() {
    eng::Object& c = *canvasObj;
    // Gold on a dark board, like the next-boss notice: bare, it was pale on the pale wall.
    eng::Object& words = group(c, "wordCompletedPanel", {540, 1300, 800, 200});
    image(words, "Board", {540, 1300, 820, 190}, "panel", colors::dim).raycastTarget = false;
    label(words, "Text", {540, 1300, 800, 200}, "WORD COMPLETE!", 90, colors::sun).bold = true;
    words.setActive(false);
    gm->wordCompletedPanel = words;

    buildLevelCompletePanel(c);
    buildLevelFailedPanel(c);
    buildRevivePanel(c);

    eng::Object& privacy = panel(c, "privacyPolicy", "PRIVACY");
    label(cardOf(privacy), "Text", {540, 1080, 760, 500},
          "We keep your progress on this device only. Ads may use an advertising identifier.", 46, colors::ink);
    // Accepting is the way out: the notice is read once and closes like the menu's panels.
    auto& accept =
        button(cardOf(privacy), "acceptPolicy", {540, 700, 560, 150}, "button_green", "ACCEPT", *gm, "acceptPolicy");
    bind(accept, *uic, "ClosePanel");
    addPanelAnimation(privacy);
    gm->privacyPolicy = privacy;
    uic->privacyPolicy = privacy;
    buildMenuPanels(c, *uic);

    buildRatingDialog(c);
  }

  // The store before the wheel: the wheel's knife awards go through the store.
  void buildStore() { buildStorePanel(w, *canvasObj, *gm, *uic); }

  void buildWheelAndPause() {
    eng::Object& c = *canvasObj;
    buildWheelPanel(w, c, *gm, *uic);
    finishStoreAndWheel(*uic);
    buildPause(c, *gm->HUDPanel, *gm, *uic);

    gm->tutorialsUI = group(c, "tutorialsUI");
    gm->tutorialsUI->setActive(false);
    // The flash of a death: a white that fades in half a second of real time (the death plays in
    // slow motion), not a screen held opaque.
    gm->Whiteu = image(c, "Whiteu", kFullScreen, "", colors::white).object();
    gm->Whiteu->get<eng::Image>()->raycastTarget = false;
    auto flash = std::make_shared<eng::AnimatorController>();
    flash->states.push_back(
        eng::AnimState("Flash", kFlashFade, false, {}, {}, {{eng::AnimProperty::Alpha, {{0, 0.85f}, {kFlashFade, 0.f}}}}));
    auto& fade = gm->Whiteu->add<eng::Animator>();
    fade.controller = flash;
    fade.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    gm->Whiteu->setActive(false);
  }

  // Every way out of a finished level: on to the next one, the same one again, or the menu.
  void leaveButtons(eng::Object& p, float y) {
    button(p, "Restart", {370, y, 300, 120}, "button_blue", "RETRY", *gm, "Restart");
    button(p, "Home", {710, y, 300, 120}, "button_grey", "MENU", *gm, "Home");
  }

  void buildLevelCompletePanel(eng::Object& c) {
    eng::Object& complete = panel(c, "levelCompletePanel", "LEVEL COMPLETE");
    gm->levelCompletePanel = complete;
    // What the level brought so far and the gems to spend, live: a doubled reward shows at once.
    auto [reward, gems] = currencyBar(complete, "coinsText2", "diamondsText2");
    uic->coinsText2 = reward;
    uic->diamondsText2 = gems;
    // Unlike the menu's, this bar's coins are the level's own.
    label(complete, "RewardCaption", {215, 1762, 310, 50}, "THIS LEVEL", 34, colors::white).bold = true;
    gm->stars1 = image(complete, "stars1", {540, 1260, 600, 160}, "stars", colors::sun).object();
    gm->stars2 = image(complete, "stars2", {540, 1260, 600, 160}, "stars", colors::sun).object();
    label(complete, "EarnedCaption", {540, 1130, 700, 60}, "COINS THIS LEVEL", 44, colors::ink);
    gm->scoreText1 = amount(complete, "scoreText1", 540, 1050, "coin", 90);

    // The reward choice: double it with a video when one is ready, else the plain amount; once
    // doubled, the doubled amount.
    eng::Object& dbl = group(complete, "doubleReward", {540, 860, 660, 170});
    button(dbl, "watchVideoToClaimDoubleReward", {540, 860, 660, 170}, "button_orange", "", *gm,
           "watchVideoToClaimDoubleReward");
    decoration(dbl, "VideoIcon", {275, 860, 90, 93}, "icon_video");
    label(dbl, "Caption", {440, 860, 220, 100}, "CLAIM", 58, colors::white).bold = true;
    gm->doubleScoreText = amount(dbl, "doubleScoreText", 700, 860, "coin", 64, colors::white);
    gm->doubleReward = dbl;

    eng::Object& single = group(complete, "singleReward", {540, 860, 660, 150});
    label(single, "Caption", {400, 860, 300, 100}, "YOU GET", 52, colors::ink).bold = true;
    gm->singleScoreText = amount(single, "singleScoreText", 680, 860, "coin", 64);
    gm->singleReward = single;

    eng::Object& doubled = group(complete, "doubled", {540, 860, 660, 170});
    label(doubled, "Caption", {540, 915, 660, 70}, "REWARD DOUBLED!", 52, colors::leaf).bold = true;
    gm->doubledText = amount(doubled, "doubledText", 540, 835, "coin", 64, colors::leaf);
    gm->doubled = doubled;
    doubled.setActive(false);

    // Clear of the board's rim, which ends at y 430.
    button(complete, "Next", {540, 690, 600, 150}, "button_green", "NEXT LEVEL", *gm, "Next");
    leaveButtons(complete, 545);
  }

  void buildLevelFailedPanel(eng::Object& c) {
    eng::Object& failed = panel(c, "levelFailedPanel", "LEVEL FAILED");
    gm->levelFailedPanel = failed;
    uic->gameOverPanel = failed;
    label(failed, "Text", {540, 1260, 760, 120}, "The knife broke! The coins you made are yours to keep.", 46,
          colors::ink);
    label(failed, "EarnedCaption", {540, 1130, 700, 60}, "COINS THIS LEVEL", 44, colors::ink);
    gm->scoreText3 = amount(failed, "scoreText3", 540, 1050, "coin", 90);
    button(failed, "Restart", {540, 820, 600, 150}, "button_green", "TRY AGAIN", *gm, "Restart");
    button(failed, "Home", {540, 640, 420, 120}, "button_grey", "MENU", *gm, "Home");
  }

  void buildRevivePanel(eng::Object& c) {
    eng::Object& revive = panel(c, "revivePanel", "CONTINUE?");
    gm->revivePanel = revive;
    label(revive, "Text", {540, 1260, 760, 120}, "Your knife broke. Mend it and play on from here!", 46, colors::ink);

    gm->RvG = group(revive, "RvG", {540, 1030, 640, 160});
    button(*gm->RvG, "useGemsToRevive", {540, 1030, 640, 160}, "button_blue", "", *gm, "useGemsToRevive");
    label(*gm->RvG, "Caption", {470, 1030, 320, 110}, "REVIVE", 62, colors::white).bold = true;
    decoration(*gm->RvG, "GemIcon", {680, 1030, 80, 80}, "gem");
    label(*gm->RvG, "Cost", {760, 1030, 70, 100}, "1", 62, colors::white).bold = true;

    gm->RvV = group(revive, "RvV", {540, 840, 640, 160});
    button(*gm->RvV, "watchVideoForRevive", {540, 840, 640, 160}, "button_orange", "", *gm, "watchVideoForRevive");
    decoration(*gm->RvV, "VideoIcon", {300, 840, 90, 93}, "icon_video");
    label(*gm->RvV, "Caption", {580, 840, 420, 110}, "FREE REVIVE", 58, colors::white).bold = true;

    // Giving up shows the failed panel at once rather than waiting for the offer to lapse.
    auto& skip =
        button(revive, "skipButton", {540, 640, 400, 110}, "button_grey", "NO THANKS", *gm, "revivePanelDisabler");
    gm->skipButton = skip.object();
    gm->skipButton->setActive(false);
  }

  void buildRatingDialog(eng::Object& c) {
    eng::Object& rate = panel(c, "rateUsPanel", "ENJOYING IT?");
    gm->rateUsPanel = rate;
    auto& dialog = rate.add<game::RatingDialog>();
    dialog.storeURL = links::kStorePage;
    dialog.mailURL = links::kMailToUs;

    label(rate, "EarnedCaption", {540, 1300, 700, 60}, "LEVEL COMPLETE!", 50, colors::leaf).bold = true;
    gm->scoreText2 = amount(rate, "scoreText2", 540, 1225, "coin", 70);
    label(rate, "Text", {540, 1110, 760, 110}, "How many stars would you give Tamblor?", 46, colors::ink);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "Star" + std::to_string(i + 1);
      auto& star = button(rate, name, {540 + float(i - 2) * 150, 980, 130, 130}, "star_empty", "", dialog, name);
      dialog.stars.push_back(*star.object().get<eng::Image>());
    }

    // Whatever the player chooses, the completed level's own panel follows the dialog.
    auto& rateButton = button(rate, "rateButton", {540, 810, 560, 140}, "button_green", "RATE US", dialog, "Rate");
    bind(rateButton, *gm, "LevelCompleteOnpanel");
    dialog.rateButton = rateButton;
    auto& write = button(rate, "WriteToUs", {540, 650, 560, 130}, "button_blue", "WRITE TO US", dialog, "WriteToUs");
    bind(write, *gm, "LevelCompleteOnpanel");
    auto& later = button(rate, "LevelCompleteOnpanel", {540, 510, 400, 110}, "button_grey", "NOT NOW", *gm,
                         "LevelCompleteOnpanel");
    bind(later, dialog, "Later");
  }

  void buildLoadingOverlay() {
    // The overlay's root is two levels above the loading screen component, which hides it.
    eng::Object& root = canvas(w, "LoadingCanvas", 100);
    uic->loading = root;
    eng::Object& panelObj = group(root, "LoadingPanel");
    // The menu's own backdrop and logo, with a knife turning while the scene gets ready.
    image(panelObj, "Back", kFullScreen, "bg_menu");
    image(panelObj, "Shade", kFullScreen, "", {0.99f, 0.55f, 0.26f, 0.35f});
    image(panelObj, "Logo", {540, 1320, 900, 396}, "logo").preserveAspect = true;
    eng::Object& spinner = image(panelObj, "Spinner", {540, 880, 90, 360}, "knife_0").object();
    auto spin = std::make_shared<eng::AnimatorController>();
    spin->states.push_back(eng::AnimState("Turn", 0.8, true, {}, {},
                                          {{eng::AnimProperty::AngleZ, {{0, 0.f}, {0.4, -180.f}, {0.8, -360.f}}}}));
    auto& turning = spinner.add<eng::Animator>();
    turning.controller = spin;
    turning.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    label(panelObj, "Text", {540, 560, 800, 120}, "LOADING", 80, colors::white).bold = true;
    eng::Object& screen = group(panelObj, "LoadingScreen", {540, 700, 400, 40});
    loading = &screen.add<game::LoadingScreen>();
    loading->mM = uic->mainMenuObj;
    // The menu decision is bound to the end of the overlay's animation.
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->states.push_back(eng::AnimState("Loading", kLoadingSeconds, false, {}, {eng::AnimEvent(kLoadingSeconds, "DL")}));
    controller->defaultState = "Loading";
    screen.add<eng::Animator>().controller = controller;
  }
};

}  // namespace

eng::SceneManager::Stages scene0Stages(eng::World& world) {
  auto scene = std::make_shared<Scene0>(Scene0{world});
  auto part = [scene](void (Scene0::*build)()) { return buildStage([scene, build] { ((*scene).*build)(); }); };
  return {part(&Scene0::buildWorldAndMenu), part(&Scene0::buildPanels), part(&Scene0::buildStore),
          part(&Scene0::buildWheelAndPause), part(&Scene0::buildPlay),  part(&Scene0::buildBosses),
          part(&Scene0::finish)};
}

}  // namespace scenes
