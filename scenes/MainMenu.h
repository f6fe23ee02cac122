#pragma once
// The menu layer of the main game as scene data: the main menu with its currencies, level, boss
// preview and the controls that lead from it, the settings and coming-soon panels, the pause
// panel and the HUD's pause control, the currency bars of the other screens, and the test
// widgets. Everything is wired to the interface controller here.
//
// Motion: every closable panel fades in and slides up when it opens and drops away when its
// animator hears "PanelClose"; the main menu rises away when "ShowMenu" goes false and comes back
// once a closing panel has gone, so no menu control can be pressed while a close is under way.
// The pause panel plays its entrance on the real clock, since it opens at time scale 0.
#include <string>
#include <utility>

#include "scenes/Build.h"

namespace eng {
class World;
class Object;
class Label;
class Image;
}  // namespace eng

namespace game {
class GameManager;
class UserInterfaceController;
}  // namespace game

namespace scenes {

// --- the look that every panel of the main game shares ---

// A full-screen panel, inactive: a dim over what lies beneath, and a "Card" with the board and the
// title. Parts that should move with the panel's animation go on cardOf(panel).
eng::Object& panel(eng::Object& canvas, std::string name, std::string title);
eng::Object& cardOf(eng::Object& panel);
// Gives a closable panel its animator: in on opening, out on "PanelClose". The Card slides, the
// whole panel fades.
void addPanelAnimation(eng::Object& panel);
// A picture that only decorates: presses go through it to the control it sits on.
eng::Image& decoration(eng::Object& parent, std::string name, Rect r, std::string sprite);
// A coin or gem with an amount after it, the amount's label being the field that the game writes.
// x is the middle of the pair when the amount has three digits.
eng::Label& amount(eng::Object& parent, std::string name, float x, float y, const char* currency, float size,
                   eng::Color color = colors::ink);
// The coins and gems of a screen along its top edge, each on a dark pill; the labels are named
// as the fields they go into.
std::pair<eng::Label*, eng::Label*> currencyBar(eng::Object& parent, const std::string& coinsName,
                                                const std::string& gemsName);

// --- the menu layer ---

// The main menu "mM" with its animator, on the canvas. Sets ui.mainMenuObj, the menu's currency
// labels, levelText, the boss preview and the backdrop layers (bg is `background`'s sprite,
// markBG a layer made here). Returns the menu's content, where the share controls and the menu's
// props go.
eng::Object& buildMainMenu(eng::World& w, eng::Object& canvas, game::GameManager& gm,
                           game::UserInterfaceController& ui, eng::Object& background);
// The settings panel with the sound and music switches, and the coming-soon notice of the run.
void buildMenuPanels(eng::Object& canvas, game::UserInterfaceController& ui);
// The pause control on the HUD, and the pause panel with resume, restart and home.
void buildPause(eng::Object& canvas, eng::Object& hud, game::GameManager& gm, game::UserInterfaceController& ui);
// The currency bars of the store and the wheel, made inside the panels their builders made
// (ui.knifeStorePanel, ui.wheel), and the animation of either panel if its builder gave it none.
void finishStoreAndWheel(game::UserInterfaceController& ui);
// Frame-rate display, scene reload on R and the 50 000-coin gift, on a canvas of their own. They
// exist only where the store holds "testWidgets" = 1, which no play of the game ever writes: a
// developer sets it (tests do, through the store).
void buildTestWidgets(eng::World& w, game::UserInterfaceController& ui);

}  // namespace scenes
