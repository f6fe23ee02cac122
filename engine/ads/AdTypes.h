#pragma once
// What the two ad networks and their host say to each other: sizes, places, errors, rewards.
//
// Both networks are our own (see PrimaryNetwork.h and SecondaryNetwork.h); they serve house ads
// from an inventory the scene gives them and answer after a latency on a thread of their own.
// Nothing here knows the game.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Camera.h"

namespace eng::ads {

enum class BannerSize { Standard, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft };

// Every request is a fresh, empty one with default settings; it stays a type so that a request
// with targeting can be added without touching every call.
struct AdRequest {};

struct Reward {
  double amount = 0;
  std::string type;
};

// Why a network could not serve. The names are what the logs print.
enum class AdError {
  NoFill,
  Timeout,
  InvalidRequest,
  NotInitialized,
  NotReady,
  AlreadyShowing,
  PlaybackFailed,
  InternalError,
};
std::string_view nameOf(AdError e);
// Reads a name back (configuration files); false when it names no error.
bool parseAdError(std::string_view text, AdError& out);

enum class ShowCompletion { Skipped, Completed, Unknown };

// What a network raises from a call that fails inside it. The host is expected to catch it.
struct AdNetworkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One house ad: a sponsor card with a picture from the game's art.
struct Creative {
  std::string sponsor;   // "Orchard Fresh"
  std::string headline;  // one short line
  std::string body;      // a sentence under it
  std::string picture;   // art catalogue name
  std::string action;    // the call to action on its button: "SHOP NOW"
  Color accent{1, 1, 1, 1};
};

// Subscribers of one event, called in the order they subscribed.
template <class... Args> class Event {
public:
  void subscribe(std::function<void(Args...)> fn) { handlers_.push_back(std::move(fn)); }
  void raise(const Args&... args) const {
    for (const auto& h : handlers_) h(args...);
  }
  bool empty() const { return handlers_.empty(); }

private:
  std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace eng::ads
