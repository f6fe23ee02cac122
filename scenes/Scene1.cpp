#include "scenes/Scene1.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/play/PlayerCollision.h"
#include "game/play/ShakeBehavior.h"
#include "game/second_game/Boss.h"
#include "game/second_game/Field.h"
#include "game/second_game/KnifeContacts.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/canves_click.h"
#include "scenes/Build.h"
#include "scenes/RunField.h"
#include "scenes/RunPanels.h"

namespace scenes {

namespace {

using namespace run;

constexpr glm::vec3 kKnifeHome{0.f, -3.f, 0.f};
constexpr glm::vec2 kKnifeArt{0.5f, 2.f};
// The knife's box: the screen's width less a margin at 9:16, and all but the top and bottom
// two units of its height, where the bars and the counter sit.
constexpr game::MoveArea kKnifeBox{-3.5f, -5.f, 3.5f, 5.f};
// Spawn points of the obstacles, across the top edge.
constexpr float kSpawnX[] = {-2.7f, -0.9f, 0.9f, 2.7f};
// The jug sits where the halves fly: its mouth at the corner they count at.
constexpr Rect kJug{118, 420, 190, 238};

struct Scene1 {
  eng::World& w;
  game::MyGameManager* gm = nullptr;
  eng::Object* hud = nullptr;

  std::vector<eng::ObjectRef> bosses{};

  // The field and everything on it; the panels come after (scene1Stages), then wirePanels().
  void buildField() {
    eng::Engine& e = eng::Engine::get();
    const int level = e.settings.getInt("Level");
    buildWorld(level);
    buildKnife();
    buildHud();
    // The level's row decides how far the content reaches (its speed and length); the controller
    // applies the same row again on creation.
    applyRowForBuild(level, *gm);
    buildTemplates(w, *gm);
    buildLevelContent(w, *gm, level);
    bosses = buildBosses(w, *gm, *hud, level);
  }

  static void applyRowForBuild(int level, game::MyGameManager& controller) {
    const auto row = game::runLevelRow(level);
    game::MyGameManager::speedOfObjects = row ? row->speed : 0.f;
    if (row) controller.LevelTime = row->length;
  }

  void buildWorld(int level) {
    mainCamera(w, kCameraSize);
    const std::string backdrop = "bg_kitchen_" + std::to_string(1 + ((level % 9) + 9) % 9);
    sprite(w, nullptr, "Background", {0.f, 0.f, 5.f}, backdrop, {8.4f, 15.05f}, -10);

    eng::Object& gmObj = w.create("MyGameManager");
    gm = &gmObj.add<game::MyGameManager>();
    auto& own = gmObj.add<eng::AudioSource>();
    own.clip = eng::Engine::get().audio.clip("music_loop");
    own.loop = true;
    own.volume = 0.6f;
    gm->sound = own;
    gm->LevelTime = 60.f;  // a level outside the table keeps this

    eng::Object& content = w.create("LevelContainer");
    content.add<game::MoveObjects>();
    gm->newParent = content;
    eng::Object& hazards = w.create("ObstacleContainer");
    hazards.add<game::MoveObjects>();
    gm->parentObject = hazards;
    for (float x : kSpawnX) {
      eng::Object& point = w.create("SpawnPoint", nullptr);
      point.transform.setLocalPosition({x, kEntryHeight, 0.f});
      gm->Instantiatingpoints2.push_back(point);
    }
  }

  void buildKnife() {
    eng::Object& player = sprite(w, nullptr, "Player", kKnifeHome, "knife_0", kKnifeArt, 5);
    // Carried for its isDead flag, which the movement reads; the main game's contact sorting
    // stays off, as none of the run's tags are its own.
    player.add<game::PlayerCollision>().setEnabled(false);
    auto& capsule = player.add<eng::CapsuleCollider2D>();
    capsule.setSize({0.34f, 1.8f});
    capsule.setCategoryBits(kKnifeBits);
    capsule.setMaskBits(kThingBits);
    player.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
    auto& mover = player.add<game::SASPlayer>();
    mover.moveArea = {kKnifeBox.x, kKnifeBox.y, kKnifeBox.width, kKnifeBox.height};
    // A swipe of the full screen height carries the knife the camera's full height at speed 3.
    mover.dragSensitivity = 2.f * kCameraSize / mover.speed;
    auto& voice = player.add<eng::AudioSource>();
    voice.playOnAwake = false;
    auto& contacts = player.add<game::KnifeContacts>();
    contacts.source = voice;
    contacts.cutClip = eng::Engine::get().audio.clip("cut_1");
    contacts.hitClip = eng::Engine::get().audio.clip("hit");

    eng::Object& blade = w.createTemplate("Blade");
    auto& look = blade.add<eng::SpriteRenderer>();
    look.sprite = "bullet_blade";
    look.size = {0.45f, 0.45f};
    look.sortingLayer = 5;
    auto& edge = blade.add<eng::BoxCollider2D>();
    edge.setSize({0.3f, 0.4f});
    edge.setIsTrigger(true);
    edge.setCategoryBits(kBladeBits);
    edge.setMaskBits(kBossBits);
    blade.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
    blade.add<game::BladeFlight>();
    player.add<game::KnifeVolley>().blade = blade;

    gm->player = player;
    gm->allKnives.clear();
  }

  void buildHud() {
    eng::Object& c = canvas(w, "RunHud", 5);
    hud = &c;
    eng::Object& bar = group(c, "progressBar22", {540, 1760, 620, 56});
    image(bar, "Back", {540, 1760, 620, 56}, "bar_back");
    eng::Image& fill = image(bar, "Fill", {540, 1760, 600, 40}, "bar_fill", colors::leaf);
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    gm->progressBar = fill;
    bar.setActive(false);
    gm->progressBar22 = bar;

    eng::Object& jug = group(c, "Jug", kJug);
    image(jug, "Back", kJug, "jug");
    eng::Image& juice = image(jug, "Juice", {kJug.x, kJug.y - 18, kJug.w * 0.56f, kJug.h * 0.62f}, "white",
                              {1.f, 0.62f, 0.2f, 0.9f});
    juice.fillMethod = eng::FillMethod::Vertical;
    juice.setFillAmount(0.f);
    gm->juice_fill = juice;
    image(jug, "Front", kJug, "jug_front");
    eng::Image& glass = image(c, "glass", {kJug.x + 150, kJug.y - 40, 110, 138}, "glass");
    glass.object().setActive(false);
    gm->glass = glass.object();

    for (int i = 0; i < 2; ++i) {
      eng::Object& splash = w.create(i ? "SplashSystem2" : "SplashSystem");
      splash.transform.setLocalPosition({-3.2f + 0.3f * float(i), -3.3f, -1.f});
      auto& ps = splash.add<eng::ParticleSystem>();
      ps.startColor = {1.f, 0.62f, 0.2f, 1.f};
      ps.burst = i ? 8 : 14;
      ps.startSpeed = 2.5f;
      ps.startSize = i ? 0.14f : 0.2f;
      ps.startLifetime = 0.5f;
      ps.emissionRate = 0.f;
      splash.setActive(false);
      (i ? gm->SplashSystem2 : gm->SplashSystem) = splash;
    }

    eng::Object& shaker = w.create("CameraShake");
    gm->shake = shaker.add<game::ShakeBehavior>();
    if (eng::Object* cam = w.findAny("Main Camera")) gm->shake->transform = cam;
  }

  void wirePanels() {
    auto* cc = w.findOfType<game::canves_click>(true);
    if (!cc) {
      // Without the flow controller the run still plays: the clock, the field and the boss run
      // from the first frame, and the level completes on the boss's defeat alone.
      eng::Engine::get().log.line("the run's panels are missing: the run plays without its menus");
      return;
    }
    gm->canvesClick = *cc;
    if (cc->boss.empty()) cc->boss = bosses;
    for (game::WinningImage* marker : w.findAllOfType<game::WinningImage>(true)) marker->canvesclick = *cc;
    if (cc->gm.get() == nullptr) cc->gm = *gm;
    if (auto* contacts = gm->player ? gm->player->get<game::KnifeContacts>() : nullptr)
      contacts->covers = {gm->loadingMine, gm->panelHome, gm->PrivacyPolicy, cc->Loadingimage};
  }
};

}  // namespace

eng::SceneManager::Stages scene1Stages(eng::World& world) {
  auto scene = std::make_shared<Scene1>(Scene1{world});
  std::vector<std::function<void()>> panels = runPanelStages(world);
  return {buildStage([scene] { scene->buildField(); }), buildStage(std::move(panels[0])),
          buildStage([scene, last = std::move(panels[1])] {
            last();
            scene->wirePanels();
          })};
}

}  // namespace scenes
