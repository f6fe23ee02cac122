#include "scenes/ArtCatalogue.h"

#include <string>

#include "engine/render/SpriteCatalogue.h"
#include "scenes/RunArt.h"

namespace scenes {

namespace {

// Every sprite is the file of its own name; the drawings are made at 100 units to a world unit
// for level art and at 1 unit to a canvas unit for the interface, so these sizes are theirs.
struct Entry {
  std::string_view name;
  float w, h;
  float border = 0;  // nine-slice, in the entry's units
};

constexpr Entry kWorld[] = {
    {"bg_kitchen", 12.f, 21.5f},
    // the kitchen in the colours of the levels of each later boss (the menu picks them)
    {"bg_kitchen_1", 12.f, 21.5f},
    {"bg_kitchen_2", 12.f, 21.5f},
    {"bg_kitchen_3", 12.f, 21.5f},
    {"bg_kitchen_4", 12.f, 21.5f},
    {"bg_kitchen_5", 12.f, 21.5f},
    {"bg_kitchen_6", 12.f, 21.5f},
    {"bg_kitchen_7", 12.f, 21.5f},
    {"bg_kitchen_8", 12.f, 21.5f},
    {"bg_kitchen_9", 12.f, 21.5f},
    {"jug", 2.4f, 3.f},
    {"jug_front", 2.4f, 3.f},
    {"juice_splash", 1.2f, 0.6f},
    {"jug_layer", 1.4f, 2.2f * art::kJugLayerReach / art::kJugLayers},
    {"glass", 0.8f, 1.f},
    {"glass_empty", 0.8f, 1.f},
    {"char_0", 2.f, 2.62f},
    {"char_1", 2.f, 2.62f},
    {"char_2", 2.f, 2.62f},
    {"char_3", 2.f, 2.62f},
    {"face_happy", 1.1f, 0.8f},
    {"face_neutral", 1.1f, 0.8f},
    {"face_sad", 1.1f, 0.8f},
    {"speech_bubble", 1.7f, 1.4f},
    {"hurdle_0", 2.6f, 1.2f},  // spiked log
    {"hurdle_1", 1.5f, 1.5f},  // saw blade
    {"hurdle_2", 1.5f, 1.3f},  // stone block
    {"bomb", 1.3f, 1.5f},
    {"bomb_fuse_spark", 0.6f, 0.6f},
    {"heart", 1.1f, 1.f},
    {"bee", 1.2f, 1.f},
    {"bee_wing", 0.6f, 0.5f},
    {"bullet", 0.5f, 0.5f},
    {"boss_health_back", 3.f, 0.4f, 0.16f},
    {"boss_health_fill", 2.9f, 0.3f, 0.12f},
    // the boss fight: faces at their drawn proportions (scenes/BossLooks.h scales them per boss)
    {"boss_face_normal", 2.4f, 2.f},
    {"boss_face_hit", 2.4f, 2.f},
    {"boss_face_angry", 2.4f, 2.f},
    {"boss_face_dead", 2.4f, 2.f},
    {"bg_boss", 12.f, 21.5f},
    {"bg_boss_rage", 12.f, 21.5f},
    {"boss_curtain_left", 6.2f, 21.5f},
    {"boss_curtain_right", 6.2f, 21.5f},
    {"boss_silhouette", 5.5f, 5.5f},
    {"boss_shockwave", 6.f, 6.f},
    {"spark", 0.3f, 0.3f},
    {"debris", 0.3f, 0.3f},
    {"bullet_0", 0.6f, 0.6f},  // seed
    {"bullet_1", 0.6f, 0.6f},  // stone
    {"bullet_2", 0.6f, 0.6f},  // pepper seed
    {"bullet_3", 0.6f, 0.6f},  // chestnut burr
    {"bullet_blade", 0.9f, 0.9f},
};

constexpr Entry kCanvas[] = {
    {"bg_menu", 1080, 1920},
    {"logo", 1000, 440},
    {"panel", 300, 300, 80},
    {"button_green", 320, 140, 64},
    {"button_orange", 320, 140, 64},
    {"button_blue", 320, 140, 64},
    {"button_red", 320, 140, 64},
    {"button_grey", 320, 140, 64},
    {"bar_back", 400, 60, 24},
    {"bar_fill", 400, 44, 18},
    {"word_bar", 1000, 130, 60},
    {"letter_slot", 90, 110},
    {"stars", 600, 170},
    {"star", 160, 160},
    {"star_empty", 160, 160},
    {"coin", 100, 100},
    {"gem", 100, 100},
    {"heart_icon", 100, 92},
    {"icon_sound_on", 120, 124},
    {"icon_sound_off", 120, 124},
    {"icon_music_on", 120, 124},
    {"icon_music_off", 120, 124},
    {"icon_pause", 120, 124},
    {"icon_play", 120, 124},
    {"icon_home", 120, 124},
    {"icon_restart", 120, 124},
    {"icon_store", 120, 124},
    {"icon_wheel", 120, 124},
    {"icon_settings", 120, 124},
    {"icon_share", 120, 124},
    {"icon_rate", 120, 124},
    {"icon_lock", 120, 124},
    {"icon_video", 120, 124},
    {"icon_close", 120, 124},
    {"icon_run", 120, 124},
    {"hand_pointer", 160, 200},
    {"wheel", 800, 800},
    {"wheel_pointer", 120, 160},
    {"wheel_disc", 800, 800},  // sectors centred every 45 degrees from straight up, counter-clockwise
    {"wheel_close", 120, 120},
    {"wheel_burst", 600, 600},
    // the knife store
    {"store_cell", 220, 176},
    {"store_cell_frame", 240, 196},
    {"store_dot_on", 44, 44},
    {"store_dot_off", 28, 28},
    {"store_arrow_left", 120, 96},
    {"store_arrow_right", 120, 96},
    {"store_close", 120, 120},
    {"store_spotlight", 1000, 330},
    {"confetti", 24, 14},
    {"dot", 64, 64},
    {"white", 16, 16},
    {"boss_health_icon", 100, 100},
};

// Every knife of the store shares one outline size so any of them fits the player's collider.
constexpr glm::vec2 kKnife{0.9f, 3.6f};
constexpr int kKnives = 60;
constexpr glm::vec2 kFruitWhole{1.4f, 1.4f};
constexpr glm::vec2 kFruitHalf{0.7f, 1.4f};
constexpr glm::vec2 kBoss{4.f, 4.f};

void add(eng::SpriteCatalogue& sprites, std::string name, glm::vec2 size, float border = 0) {
  std::string file = name + ".svg";
  sprites.add(std::move(name), {std::move(file), size, border});
}

}  // namespace

void registerArt(eng::SpriteCatalogue& sprites) {
  for (const Entry& e : kWorld) add(sprites, std::string(e.name), {e.w, e.h}, e.border);
  for (const Entry& e : kCanvas) add(sprites, std::string(e.name), {e.w, e.h}, e.border);
  for (int i = 0; i < kKnives; ++i) add(sprites, "knife_" + std::to_string(i), kKnife);
  for (int i = 0; i < 10; ++i) add(sprites, "boss_" + std::to_string(i), kBoss);
  for (const art::Fruit& fruit : art::kFruits) {
    const std::string base = "fruit_" + std::string(fruit.kind);
    add(sprites, base, kFruitWhole);
    add(sprites, base + "_half_l", kFruitHalf);
    add(sprites, base + "_half_r", kFruitHalf);
  }
  // The run's panel art.
  registerRunPanelArt(sprites);
}

}  // namespace scenes
