#include <iostream>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  try {
    const app::CommandLine cl = app::parseCommandLine(argc, argv);
    if (cl.exitNow) {
      std::cout << cl.output;
      if (!cl.error.empty()) std::cerr << cl.error << '\n';
      return *cl.exitNow;
    }
    return app::run(cl.options);
  } catch (...) {
    std::cerr << "tamblor: stopped by an unexpected error\n";
    return app::kExitFailure;
  }
}
