#pragma once
// Advertising as scene data: the configuration component of every load, read from the ads
// configuration file, and once per run the ad networks with the screen they show on, a canvas
// that survives loads. With the "testWidgets" setting, a small panel of controls bound to the
// configuration's forwarding operations.
//
// The ad screen speaks the game's panel language (the cream board, the round close control, the
// green action button) on a dark cover, so an ad reads as part of the game's own interface.
namespace eng {
class World;
namespace ads {
class AdPresenter;
}
}  // namespace eng

namespace game {
class AdsManager;
struct AdsConfig;
}  // namespace game

namespace scenes {

// Every load: the configuration component, read from the file; the first time, the networks too.
void buildAds(eng::World& w);

// The parts of it, for tests that build their own scene: the screen the networks show on, on a
// canvas of its own that survives loads, and our two networks handed to the ad manager.
eng::ads::AdPresenter& buildAdScreen(eng::World& w);
void startAdNetworks(game::AdsManager& m, eng::ads::AdPresenter& screen, const game::AdsConfig& cfg);

}  // namespace scenes
