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
// A plain file (or a missing one) is replaced atomically: the dump is written beside it as
// PATH.tmp and renamed over it, so a reader never sees half a dump. Anything else (a link, a
// device such as /dev/null, a pipe) is written through and stays what it is, as --log and
// --screenshot do. Throws std::runtime_error, naming the path and the reason, when the dump
// cannot be written.
void writeDump(const eng::Engine& engine, const std::string& path);

}  // namespace app
