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
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Ambience.h"
#include "scenes/Build.h"
#include "scenes/JugAndCustomers.h"
#include "scenes/KnifeAndHazards.h"
#include "scenes/PlayField.h"
#include "scenes/Tutorial.h"
#include "scenes/WordList.h"

namespace scenes {

namespace {

// World layout: the camera sees 20 units from bottom to top; the knife spins low on the screen.
constexpr float kCameraSize = 10.f;
constexpr glm::vec3 kKnifeHome{0.f, -4.5f, 0.f};
constexpr int kKnives = 49;  // store indices 0..48
// How long the loading overlay covers a freshly built scene before the menu decision.
constexpr float kLoadingSeconds = 1.2f;

struct Scene0 {
  eng::World& w;
  game::GameManager* gm = nullptr;
  game::UserInterfaceController* uic = nullptr;
  game::LoadingScreen* loading = nullptr;
  eng::Object* background = nullptr;
  eng::Object* music = nullptr;
  eng::Object* canvasObj = nullptr;

  void build() {
    buildWorld();
    buildCanvas();
    buildPlay();
    buildLoadingOverlay();
    // The menu's spinning props show and hide with the menu itself.
    eng::Object& props = addAmbience(w, background, music);
    if (uic->mainMenuObj) props.setParent(uic->mainMenuObj.get(), true);
  }

  void buildWorld() {
    eng::Object& cam = w.create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform.localPosition = {0.f, 0.f, -10.f};
    auto& camera = cam.add<eng::Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = {0.99f, 0.89f, 0.72f, 1.f};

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
    capsule.size = {0.5f, 3.4f};
    gm->playerCollider = capsule;
    gm->pc = player.add<game::PlayerCollision>();
    gm->player = player;
    player.setActive(false);

    eng::Object& jug = sprite(w, nullptr, "jug", {-3.5f, -7.5f, 0.f}, "jug", {2.4f, 3.0f}, 4);
    eng::Object& target = w.create("Target", &jug);
    target.setTag("Target");
    target.transform.localPosition = {0.f, 0.6f, 0.f};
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
      c.transform.localPosition = {0.f, 6.f, 0.f};
      c.setActive(false);
      (std::string(name) == "confeti" ? gm->confeti : gm->confeti2) = c;
    }

    eng::Object& storeObj = w.create("st");
    auto& store = storeObj.add<game::Store>();
    for (int i = 0; i < kKnives; ++i) store.knife.push_back("knife_" + std::to_string(i % 10));
    store.selectedKnife = player;
    gm->st = store;

    eng::Object& uiObj = w.create("ui");
    uic = &uiObj.add<game::UserInterfaceController>();
    gm->ui = *uic;
  }

  // The knife, the hazards and the play field need the controller's objects and the canvas.
  void buildPlay() {
    auto& tutorial = gm->tutorials->add<game::TutorialController>();
    KnifeParts knife = buildKnife(w, *gm->player, *gm, *gm->HUDPanel, background, &tutorial);
    gm->knifeImage = *knife.knifeImage;
    HazardTemplates hazards = buildHazardTemplates(w, *canvasObj, &tutorial);
    buildPlayField(w, *gm, hazards);
    buildSpawnNotices(*canvasObj, *gm->sp);
    buildJugAndCustomers(w, *gm, *canvasObj, hazards.bee);
    buildTutorial(w, tutorial, *gm, *gm->tutorialsUI, hazards.bee);
  }

  void buildCanvas() {
    eng::Object& c = canvas(w, "Canvas", 0);
    canvasObj = &c;
    buildMainMenu(c);
    buildHud(c);
    buildWordBar(c);
    buildPanels(c);
  }

  void buildMainMenu(eng::Object& c) {
    eng::Object& menu = group(c, "mM");
    uic->mainMenuObj = menu;
    label(menu, "Title", {540, 1500, 900, 220}, "TAMBLOR", 150, colors::berry);
    label(menu, "Subtitle", {540, 1330, 900, 80}, "slice the fruit, fill the jug", 48, colors::ink);
    auto& tap = button(menu, "btnTapToStart", {540, 760, 620, 170}, "button_green", "TAP TO PLAY", *gm, "tapToPlay");
    gm->btnTapToStart = tap.object();
  }

  void buildHud(eng::Object& c) {
    eng::Object& hud = group(c, "HUDPanel");
    image(hud, "ProgressBack", {540, 1810, 700, 56}, "bar_back", colors::white);
    auto& fill = image(hud, "fillbar", {540, 1810, 680, 40}, "bar_fill", colors::leaf);
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    gm->fillbar = fill;
    gm->textCurrentLevel = label(hud, "textCurrentLevel", {140, 1810, 110, 110}, "1", 64, colors::ink);
    gm->textNextLevel = label(hud, "textNextLevel", {940, 1810, 110, 110}, "2", 64, colors::ink);
    gm->HUDPanel = hud;
    hud.setActive(false);

    eng::Object& count = group(c, "threeTwoOne", {540, 1000, 500, 300});
    label(count, "CountdownText", {540, 1000, 500, 300}, "GET READY", 110, colors::berry);
    gm->threeTwoOne = count;
    count.setActive(false);
  }

  void buildWordBar(eng::Object& c) {
    eng::Object& bar = group(c, "wordsTextGO", {540, 1660, 1000, 130});
    image(bar, "WordBarBack", {540, 1660, 1000, 130}, "word_bar", colors::white);
    auto& anim = bar.add<eng::Animator>();
    anim.setEnabled(false);  // play start enables it
    gm->wordsTextAnim = anim;
    eng::Object& layer1 = group(bar, "wordText", {540, 1660, 1000, 130});
    eng::Object& layer2 = group(bar, "wordText2", {540, 1660, 1000, 130});
    for (int i = 0; i < 10; ++i) {
      const float x = 540 + (float(i) - 4.5f) * 96.f;
      gm->wordText[size_t(i)] = label(layer1, "Slot" + std::to_string(i), {x, 1660, 90, 110}, "", 70, colors::ink);
      gm->wordText2[size_t(i)] =
          label(layer2, "Slot" + std::to_string(i), {x, 1660, 90, 110}, "", 70, {0.6f, 0.6f, 0.65f, 0.55f});
    }
    // The second layer is the faded letter under the first: drawn first.
    layer2.setSiblingIndex(0);
    gm->wordsTextGO = bar;
    bar.setActive(false);
  }

  eng::Object& panel(eng::Object& c, std::string name, std::string title) {
    eng::Object& p = group(c, std::move(name));
    image(p, "Dim", kFullScreen, "", colors::dim);
    image(p, "Board", {540, 980, 900, 1100}, "panel", colors::white);
    label(p, "Title", {540, 1420, 800, 130}, std::move(title), 90, colors::ink);
    p.setActive(false);
    return p;
  }

  void buildPanels(eng::Object& c) {
    eng::Object& words = group(c, "wordCompletedPanel", {540, 1300, 800, 200});
    label(words, "Text", {540, 1300, 800, 200}, "WORD COMPLETE!", 90, colors::sun);
    words.setActive(false);
    gm->wordCompletedPanel = words;

    eng::Object& complete = panel(c, "levelCompletePanel", "LEVEL COMPLETE");
    gm->levelCompletePanel = complete;
    gm->stars1 = image(complete, "stars1", {540, 1240, 600, 160}, "stars", colors::sun).object();
    gm->stars2 = image(complete, "stars2", {540, 1240, 600, 160}, "stars", colors::sun).object();
    gm->scoreText1 = label(complete, "scoreText1", {540, 1080, 700, 120}, "0", 100, colors::ink);
    eng::Object& dbl = group(complete, "doubleReward", {540, 860, 620, 150});
    image(dbl, "Back", {540, 860, 620, 150}, "button_orange", colors::white);
    gm->doubleScoreText = label(dbl, "doubleScoreText", {540, 860, 600, 140}, "0", 64, colors::white);
    gm->doubleReward = dbl;
    eng::Object& single = group(complete, "singleReward", {540, 680, 620, 130});
    gm->singleScoreText = label(single, "singleScoreText", {540, 680, 600, 120}, "0", 56, colors::ink);
    gm->singleReward = single;
    eng::Object& doubled = group(complete, "doubled", {540, 860, 620, 150});
    gm->doubledText = label(doubled, "doubledText", {540, 860, 600, 140}, "0", 64, colors::leaf);
    gm->doubled = doubled;
    doubled.setActive(false);

    eng::Object& failed = panel(c, "levelFailedPanel", "LEVEL FAILED");
    gm->levelFailedPanel = failed;
    gm->scoreText2 = label(failed, "scoreText2", {540, 1080, 700, 120}, "0", 100, colors::ink);

    eng::Object& revive = panel(c, "revivePanel", "CONTINUE?");
    gm->revivePanel = revive;
    gm->scoreText3 = label(revive, "scoreText3", {540, 1220, 700, 110}, "0", 80, colors::ink);
    gm->RvG = group(revive, "RvG", {540, 960, 620, 150});
    image(*gm->RvG, "Back", {540, 960, 620, 150}, "button_blue", colors::white);
    label(*gm->RvG, "Caption", {540, 960, 600, 140}, "REVIVE  1 GEM", 60, colors::white);
    gm->RvV = group(revive, "RvV", {540, 780, 620, 150});
    image(*gm->RvV, "Back", {540, 780, 620, 150}, "button_orange", colors::white);
    label(*gm->RvV, "Caption", {540, 780, 600, 140}, "REVIVE  WATCH VIDEO", 52, colors::white);
    gm->skipButton = group(revive, "skipButton", {540, 600, 400, 110});
    label(*gm->skipButton, "Caption", {540, 600, 400, 110}, "NO THANKS", 50, colors::ink);
    gm->skipButton->setActive(false);

    eng::Object& privacy = panel(c, "privacyPolicy", "PRIVACY");
    label(privacy, "Text", {540, 1080, 760, 500},
          "We keep your progress on this device only. Ads may use an advertising identifier.", 46, colors::ink);
    auto& accept = button(privacy, "acceptPolicy", {540, 700, 560, 150}, "button_green", "ACCEPT", *gm, "acceptPolicy");
    bind(accept, *uic, "ClosePanel");
    gm->privacyPolicy = privacy;
    uic->privacyPolicy = privacy;

    gm->rateUsPanel = panel(c, "rateUsPanel", "ENJOYING IT?");
    gm->tutorialsUI = group(c, "tutorialsUI");
    gm->tutorialsUI->setActive(false);
    gm->Whiteu = image(c, "Whiteu", kFullScreen, "", colors::white).object();
    gm->Whiteu->setActive(false);
  }

  void buildLoadingOverlay() {
    // The overlay's root is two levels above the loading screen component, which hides it.
    eng::Object& root = canvas(w, "LoadingCanvas", 100);
    eng::Object& panelObj = group(root, "LoadingPanel");
    image(panelObj, "Back", kFullScreen, "", {0.99f, 0.55f, 0.26f, 1.f});
    label(panelObj, "Text", {540, 960, 800, 160}, "LOADING", 90, colors::white);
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

void buildScene0(eng::World& world) { Scene0{world}.build(); }

}  // namespace scenes
