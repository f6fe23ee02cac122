#pragma once
// Our secondary network: placements loaded and shown by id, answered through listeners, served
// from a house inventory with the behaviour the configuration chooses (Behaviour.h, units named
// by placement id). A placement whose behaviour says `video` plays as a rewarded video.
//
// A placement is loaded once per load answer: showing it uses the load up, and a show of a
// placement that is not loaded answers a show failure (NotReady). Loads made before the network
// has initialized, or after it failed to, answer NotInitialized.
#include <map>
#include <memory>
#include <string>

#include "engine/ads/HouseCore.h"
#include "engine/ads/SecondaryNetwork.h"

namespace eng::ads {

class HouseSecondaryNetwork : public SecondaryNetwork, public std::enable_shared_from_this<HouseSecondaryNetwork> {
public:
  explicit HouseSecondaryNetwork(HouseSetup setup);

  void initialize(const std::string& gameId, bool testMode, InitializationListener* listener) override;
  void load(const std::string& placement, LoadListener* listener) override;
  void show(const std::string& placement, ShowListener* listener) override;
  void settle(double now) override { core_->settle(now); }

  void setBehaviour(Behaviour b) { core_->setBehaviour(std::move(b)); }
  const Behaviour& behaviour() const { return core_->behaviour(); }

private:
  struct Worker {
    bool initialized = false;
  };
  void open(const std::string& placement, const FullScreenAd& ad, ShowListener* listener);

  std::shared_ptr<HouseCore> core_;
  std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();  // touched on the worker only
  std::map<std::string, Creative> loaded_;                       // main thread
  bool testMode_ = false;
};

}  // namespace eng::ads
