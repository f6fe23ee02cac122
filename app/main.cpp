#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/FrameTimes.h"
#include "app/Runner.h"

#ifdef TAMBLOR_HAVE_SDL
#include "app/Script.h"
#include "platform/sdl/DisplayProbe.h"
#include "platform/sdl/Frontend.h"

namespace {
// The front end knows nothing of the command line or the script: this is where they meet.
void installWindow() {
  app::Hooks& h = app::hooks();
  h.screenshot = [](eng::Engine& engine, const std::string& path) { return sdlfront::writeScreenshot(engine, path); };
  h.displayProblem = sdlfront::displayProblem;
  h.windowedLoop = [](eng::Engine& engine, const app::Options& o, app::ScriptPlayer* player,
                       const app::BotStep& bot, app::FrameTimes* times) {
    sdlfront::WindowedRun run;
    run.stopDue = [&o](const eng::Engine& e) { return app::stopDue(e, o); };
    // The bot plays in a window as it does headless: it adds its input to the frame's, and the
    // run ends when it has played its levels.
    auto botDone = std::make_shared<bool>(false);
    run.feed = [player, &bot, &engine, botDone](double frameTime, eng::FrameInput& in) {
      if (player) player->feed(frameTime, in);
      if (bot && !*botDone && !bot(engine, in)) *botDone = true;
    };
    run.quitRequested = [player, botDone] { return *botDone || (player && player->quitRequested()); };
    run.keepLastFrame = !o.screenshotPath.empty();
    if (times) {
      run.started = [times](double ms, const std::string& described) { times->started(ms, described); };
      run.timed = [times](const sdlfront::FrameTiming& t) {
        times->frame({t.tickMs, t.drawMs, t.presentMs, t.workMs, t.intervalMs});
      };
    }
    return sdlfront::runWindowed(engine, run);
  };
}
}  // namespace
#endif

int main(int argc, char** argv) {
  try {
#ifdef TAMBLOR_HAVE_SDL
    installWindow();
#endif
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
