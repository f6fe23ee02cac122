#pragma once
// The command line: any words (NUL separates them in the input) either make options a run can
// start from, or one line for standard error with status 2, or the help or version text. The
// environment comes from the input too, for the default data folder.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/targets/Bytes.h"

namespace fuzz {

inline int commandLine(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size && words.size() <= 64; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += char(data[i]);
  }
  // The first two words are the environment's XDG_DATA_HOME and HOME; the rest is the command line.
  std::map<std::string, std::string> vars;
  if (words.size() > 1) vars["XDG_DATA_HOME"] = words[0];
  if (words.size() > 2) vars["HOME"] = words[1];
  const std::vector<std::string> args(words.begin() + std::min<size_t>(words.size(), 2), words.end());
  const app::Environment env = [&vars](const char* name) -> std::optional<std::string> {
    if (auto it = vars.find(name); it != vars.end()) return it->second;
    return std::nullopt;
  };

  const app::CommandLine cl = app::parseCommandLine(args, env);
  if (cl.exitNow) {
    const int status = *cl.exitNow;
    require(status == app::kExitOk || status == app::kExitUsage, "an exit status outside the contract");
    if (status == app::kExitUsage) {
      require(cl.error.rfind("tamblor: ", 0) == 0, "a usage error without the program's name: " + cl.error);
      require(cl.error.find('\n') == std::string::npos && cl.error.find('\0') == std::string::npos,
              "a usage error of more than one line");
    } else {
      require(!cl.output.empty() && cl.error.empty(), "help or version with nothing to show");
    }
    return 0;
  }
  const app::Options& o = cl.options;
  require(cl.error.empty(), "an error line for a good command line");
  require(!o.headless || o.hasStopCondition(), "a headless run that never ends");
  require(!o.frames || *o.frames >= 0, "a negative frame count");
  require(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0), "a time that is no time");
  require(o.scene >= 0 && o.levels >= 1, "a scene or level count out of range");
  require(!o.dataDir.empty(), "no data folder");
  require(o.wallClock.empty() == !o.wallClockStart, "a wall clock given but not read");
  return 0;
}

}  // namespace fuzz
