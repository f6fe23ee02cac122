#pragma once
// The state dump: what a run ended with, as JSON, for outside checks and for a person reading
// what happened. Its shape is a contract with those checks, so keys are written in one fixed
// order and nothing is left out when it is empty.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

// Keeps the documented key order, which makes a dump readable top to bottom.
using Json = nlohmann::ordered_json;

Json makeDump(const eng::Engine& engine);
// Written beside the target and renamed over it, so a reader never sees half a dump.
// Throws std::runtime_error when the file cannot be written.
void writeDump(const eng::Engine& engine, const std::string& path);

}  // namespace app
