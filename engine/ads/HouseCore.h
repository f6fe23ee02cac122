#pragma once
// What both of our networks are made of: the host's port and clock, the screen, the inventory
// they serve and the worker they answer from. Internal to HousePrimaryNetwork and
// HouseSecondaryNetwork.
//
// Threads: behaviour, the screen and every unit's state belong to the main thread; a request's
// work runs on the worker with a copy of what it needs (the unit's behaviour at the moment of the
// request) and touches only the worker's serving state (the rotation and, for the secondary
// network, its initialization). What the work decides reaches the main thread as a closure
// through the port, and only there does it change a unit or call a listener.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdScreen.h"
#include "engine/ads/AdWorker.h"
#include "engine/ads/AnswerPort.h"
#include "engine/ads/Behaviour.h"

namespace eng::ads {

struct HouseSetup {
  std::shared_ptr<AnswerPort> port;
  std::function<double()> clock;      // unscaled seconds since start
  std::function<AdScreen*()> screen;  // may answer none: then nothing can be shown
  std::vector<Creative> inventory;    // served in turn
  Behaviour behaviour;
};

// What the worker made of a load: a creative, or why there is none.
struct Served {
  std::optional<Creative> creative;
  AdError error = AdError::NoFill;
  std::string message;
};

class HouseCore {
public:
  using Reply = std::function<void(std::function<void()>)>;

  explicit HouseCore(HouseSetup setup) : setup_(std::move(setup)) {}

  // --- main thread ---
  const Behaviour& behaviour() const { return setup_.behaviour; }
  void setBehaviour(Behaviour b) { setup_.behaviour = std::move(b); }
  AdScreen* screen() const { return setup_.screen ? setup_.screen() : nullptr; }
  bool isSample(const std::string& unitId) const { return setup_.behaviour.sampleUnits.count(unitId) > 0; }
  // Every call into the network starts here: a network told to raise does so before anything.
  void enter(const char* call) const {
    if (setup_.behaviour.raises) throw AdNetworkError(std::string("ad network failed inside ") + call);
  }
  // `work` runs on the worker and hands its answers to `reply`; they are due one latency from now.
  void request(std::function<void(const Reply&)> work) {
    const AnswerStamp stamp{setup_.clock() + setup_.behaviour.latency, nextAnswerOrder()};
    worker_.post(stamp.due, [port = setup_.port, stamp, work = std::move(work)] {
      work([&](std::function<void()> answer) { port->handOver(stamp, std::move(answer)); });
    });
  }
  void settle(double now) { worker_.settle(now); }
  void drain() { worker_.drain(); }

  // --- worker thread ---
  Served serve(const UnitBehaviour& unit, const std::string& unitId) {
    if (unit.loadFailure) return {std::nullopt, *unit.loadFailure, "the unit " + unitId + " is set to fail its loads"};
    if (unitId.empty()) return {std::nullopt, AdError::InvalidRequest, "no ad unit id was given"};
    if (!unit.fill || setup_.inventory.empty())
      return {std::nullopt, AdError::NoFill, "no ad to serve for " + unitId};
    return {setup_.inventory[rotation_++ % setup_.inventory.size()], AdError::NoFill, {}};
  }

private:
  HouseSetup setup_;
  size_t rotation_ = 0;  // worker only
  AdWorker worker_;      // last: its thread is joined before the rest goes
};

}  // namespace eng::ads
