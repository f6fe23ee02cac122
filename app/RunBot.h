#pragma once
// The autoplay bot of the free-knife run, chosen when the run's scene is the one running.
//
// Like the main game's bot it acts only through input: it taps the buttons it can see on top (the
// privacy choice, play, the reward and review panels, next and retry) and keeps one finger on the
// field to steer the knife, which follows the finger one to one. Steering picks, from a grid of
// spots in the knife's box, the one nearest the fruit it can reach whose straight path stays clear
// of every obstacle and seed over the next second, by their motion over the last frame. In the boss
// fight it stays under the boss, low enough not to bait its second hand, and clear of the seeds.
//
// One line per level:
//   level L completed|failed jugs J seconds S
// and, when the run cannot go on, one line saying why:
//   level L unfinished after S seconds: WHAT
#include <iosfwd>

#include "app/Runner.h"

namespace app {

BotStep makeRunBot(eng::Engine& engine, int levels, std::ostream& out);

}  // namespace app
