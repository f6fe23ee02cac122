#pragma once
// The real ad manager over our two networks, on the real ad screen, in a test's own engine; and a
// viewer that watches what the screen shows the way a player does: it waits, then taps.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/ads/AdPresenter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "scenes/AdPanels.h"
#include "support/EngineFixture.h"

namespace test {

// The shipped configuration with `extra` lines over it.
inline game::AdsConfig shippedAdsConfig(const std::string& extra = "") {
  game::AdsConfigOverride over(extra);
  return game::loadAdsConfig(eng::Engine::get().log);
}

struct AdsRig {
  game::AdsConfig config;
  game::AdsManager& ads;
  eng::ads::AdPresenter& screen;

  // The networks and screen, and the release ids written in as the configuration component would.
  explicit AdsRig(const std::string& extra = "")
      : config(shippedAdsConfig(extra)),
        ads(game::AdsManager::Instance()),
        screen(scenes::buildAdScreen(eng::Engine::get().world)) {
    scenes::startAdNetworks(ads, screen, config);
    ads.PrimaryBannerID = config.myPrimaryBannerID1;
    ads.RectBannerID = config.myPrimaryBannerID2;
    ads.PrimaryIntersID = config.myPrimaryIntersID;
    ads.myPrimaryRewardedID = config.myPrimaryRewardedID;
    ads.SecondaryGameID = config.mySecondaryGameID;
    ads.SecondaryinterID = config.mySecondaryinterID;
    ads.SecondaryRewadedID = config.mySecondaryRewadedID;
  }
};

// Frames until `done` or `seconds` more of unscaled time; answers `done`.
inline bool runFor(EngineFixture& f, const std::function<bool()>& done, double seconds) {
  const double end = f.engine.time.unscaledTime + seconds;
  while (!done() && f.engine.time.unscaledTime < end) f.frame();
  return done();
}

inline eng::Object* shownAd(EngineFixture& f) { return f.world().find("FullScreenAd"); }

// A finger pressed and released on a widget that must be showing and on top.
inline void tapWidget(EngineFixture& f, const std::string& path) {
  eng::Object* o = f.world().find(path);
  ASSERT_NE(o, nullptr) << path << " is not showing";
  const auto centre = f.engine.ui.screenCentre(*o);
  ASSERT_TRUE(centre) << path << " is not a widget";
  const auto hit = f.engine.ui.hitTest(*centre);
  ASSERT_TRUE(hit.button && &hit.button->object() == o)
      << path << " is covered by " << (hit.target ? hit.target->path() : "nothing");
  for (eng::PointerEvent::Type type : {eng::PointerEvent::Type::Down, eng::PointerEvent::Type::Up}) {
    eng::FrameInput in;
    in.dt = 1.0 / 60.0;
    in.pointer.push_back({type, *centre});
    f.engine.tick(in);
  }
}

// Waits for a full-screen ad, watches it to the end of its countdown (or closes it `early`
// seconds in), closes it, and gives the network's answers time to land.
inline void watchAd(EngineFixture& f, std::optional<double> early = std::nullopt) {
  ASSERT_TRUE(runFor(f, [&] { return shownAd(f) != nullptr; }, 2)) << "no ad came up";
  if (early) runFor(f, [] { return false; }, *early);
  else ASSERT_TRUE(runFor(f, [&] { return f.world().find("AdsCanvas/FullScreenAd/Finished") != nullptr; }, 30));
  tapWidget(f, "AdsCanvas/FullScreenAd/CloseAd");
  EXPECT_EQ(shownAd(f), nullptr) << (f.engine.log.lines().empty() ? "" : f.engine.log.lines().back());
  runFor(f, [] { return false; }, 0.5);
}

}  // namespace test
