#pragma once
// The secondary ad network as the game sees it: one initialization, then placements loaded and
// shown by id, every answer going to a listener. Listeners are called on the thread and at the
// moment the host's AnswerPort decides, and must outlive the answers they wait for. Any call may
// raise AdNetworkError.
#include <string>

#include "engine/ads/AdTypes.h"

namespace eng::ads {

class InitializationListener {
public:
  virtual ~InitializationListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(AdError error, const std::string& message) = 0;
};

class LoadListener {
public:
  virtual ~LoadListener() = default;
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onFailedToLoad(const std::string& placement, AdError error, const std::string& message) = 0;
};

class ShowListener {
public:
  virtual ~ShowListener() = default;
  virtual void onShowFailure(const std::string& placement, AdError error, const std::string& message) = 0;
  virtual void onShowStart(const std::string& placement) = 0;
  virtual void onShowClick(const std::string& placement) = 0;
  virtual void onShowComplete(const std::string& placement, ShowCompletion state) = 0;
};

class SecondaryNetwork {
public:
  virtual ~SecondaryNetwork() = default;
  virtual void initialize(const std::string& gameId, bool testMode, InitializationListener* listener) = 0;
  virtual void load(const std::string& placement, LoadListener* listener) = 0;
  virtual void show(const std::string& placement, ShowListener* listener) = 0;
  // Main thread, once a frame: returns when every answer due by `now` has been handed over.
  virtual void settle(double now) = 0;
};

}  // namespace eng::ads
