#include "scenes/Ambience.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "game/fx/A_RotateAround.h"
#include "game/fx/RoutateObject.h"
#include "game/fx/Scroll_mine.h"
#include "game/fx/bgMusicControl.h"
#include "game/fx/lerpcamera.h"
#include "game/fx/rotate_around1.h"
#include "game/play/ChangeBackground.h"
#include "game/play/ShakeBehavior.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

// Faint white dots drifting up over the backdrop: light enough that the picture the menu chooses
// for the backdrop still shows through.
constexpr const char* kScrollTexture = "dot";
constexpr eng::Color kScrollTint{1.f, 1.f, 1.f, 0.12f};
constexpr float kDotSpacing = 2.f;    // world units from one dot to the next
constexpr float kScrollSpeed = 0.1f;  // texture lengths per second: one dot spacing every 10 s
constexpr glm::vec2 kBackdropSize{12.f, 21.5f};

// Props sort above the backdrop and below the play objects.
constexpr int kPropLayer = 1;

void addScrollLayer(eng::World& w, eng::Object* background) {
  eng::Object& layer = w.create("bgScroll", background);
  auto& quad = layer.add<eng::MeshRenderer>();
  quad.material.texture = kScrollTexture;
  quad.material.color = kScrollTint;
  quad.size = kBackdropSize;
  if (background)
    if (const auto* sr = background->get<eng::SpriteRenderer>()) {
      // Over the backdrop, whatever size and order the scene gives it.
      quad.size = sr->size;
      quad.sortingLayer = sr->sortingLayer;
      quad.sortingOrder = sr->sortingOrder + 1;
    }
  quad.material.textureScale = quad.size / kDotSpacing;
  layer.add<game::Scroll_mine>().speed = kScrollSpeed;
}

eng::Object& addMenuProps(eng::World& w) {
  // Placed about the title, which the scene's camera shows 5.6 world units above the centre.
  eng::Object& props = w.create("menuProps");
  // A knife spinning at the title's left, like the one in play.
  eng::Object& knife = sprite(w, &props, "spinningKnife", {-4.3f, 5.6f, 0.f}, "knife_0", {0.5f, 2.0f}, kPropLayer);
  knife.add<game::RoutateObject>().speed = 3.f;  // degrees per frame
  // A fruit at the title's right, tumbling over two axes.
  sprite(w, &props, "tumblingFruit", {4.3f, 5.9f, 0.f}, "fruit_apple", {1.3f, 1.3f}, kPropLayer)
      .add<game::A_RotateAround>();
  // A second fruit lower down, turning slowly the other way from the knife.
  eng::Object& fruit = sprite(w, &props, "turningFruit", {3.9f, 3.2f, 0.f}, "fruit_orange", {1.f, 1.f}, kPropLayer);
  fruit.add<game::rotate_around1>().speed = 1.f;
  return props;
}

}  // namespace

eng::Object& addAmbience(eng::World& world, eng::Object* background, eng::Object* music) {
  if (eng::Camera* cam = eng::Camera::main()) cam->object().add<game::lerpcamera>();
  if (music) music->add<game::bgMusicControl>();
  addScrollLayer(world, background);
  return addMenuProps(world);
}

game::ShakeBehavior& addRunAmbience(eng::Object& camera, eng::Object& backdrop, std::vector<std::string> pictures) {
  auto& shake = camera.add<game::ShakeBehavior>();
  auto& change = backdrop.add<game::ChangeBackground>();
  change.bg = std::move(pictures);
  // Every run, restarts included, opens on a backdrop of its own.
  change.invoke("ChangeBG", 0);
  return shake;
}

}  // namespace scenes
