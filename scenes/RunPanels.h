#pragma once
// The free-knife run's panels and menus as scene data: the run's own canvas with the flow
// controller (canves_click), the home menu and its controls, the in-play pause control, pause
// with its 3-2-1, game over with its one-time review offer, the level's completion and its
// prompts, the boss's introduction and defeat banners, the settings (volumes, knife speed,
// privacy page, data reset), the knife shop (MyLevelsLocker), the knife picker, the level list,
// the daily gifts, the quit question and the loading overlay.
//
// What it needs from the scene, built before it is called: the run controller on the object
// "MyGameManager" (its `player` carrying SASPlayer when the settings' speed slider should work).
// What it gives the controller, each only where the scene has not set one already:
// `canvesClick`, `panelHome`, `loadingMine`, `PrivacyPolicy`, `Ads`, `panelBossFight` and
// `allKnives` (knife_0 to knife_7). The boss list of the flow controller (`boss`) and `table` are
// the field's: the scene builder fills them after this call, through the controller's
// `canvesClick`.
//
// Panels are made inactive (the home panel and the loading overlay excepted), in an order that
// stacks them as the flow opens them over one another: the shop over the end of a run, the
// prompts over the completion, the loading overlay over everything.
#include <functional>
#include <vector>

namespace eng {
class World;
}

namespace scenes {

void buildRunPanels(eng::World& world);
// The same in two parts of about the same size, for a scene built over frames: the second must
// follow the first in the same build.
std::vector<std::function<void()>> runPanelStages(eng::World& world);

}  // namespace scenes
