// The menu side of the run's flow controller: the stored defaults, the back key, the settings,
// store, level and daily panels, the knife picker, quitting, the privacy page, the data reset and
// the video reward.
#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/Visibility.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/ui/canves_click.h"

namespace game {

namespace {

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

// A panel that is switched on under a hidden parent counts as not shown.
bool shown(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }

eng::Image* imageOf(const eng::ObjectRef& o) { return o ? o->get<eng::Image>() : nullptr; }

// Returns null for a missing object, too few children or a child without an Image, so callers need
// a single check.
eng::Image* childImage(const eng::ObjectRef& o, size_t child) {
  if (!o || o->children().size() <= child) return nullptr;
  return o->children()[child]->get<eng::Image>();
}

}  // namespace

std::string canves_click::longDate(int year, int month, int day, int dayOfWeek) {
  static constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
  // The second modulo brings negative days into range: -1 becomes 6, Saturday. Without it the
  // index would fall outside the array.
  const char* weekday = kDays[size_t(((dayOfWeek % 7) + 7) % 7)];
  // A month outside 1 to 12 is written as January instead of reading past the table.
  const char* monthName = kMonths[size_t(month >= 1 && month <= 12 ? month - 1 : 0)];
  return std::string(weekday) + ", " + monthName + " " + std::to_string(day) + ", " + std::to_string(year);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void canves_click::onEnable() {
  // Undoes the silence a pause leaves on the engine's global volume, in case the scene was left
  // while paused.
  eng::Engine::get().audio.volume = 1;
  initlisePlayerPrabs();
  // The seeding above fills in only a missing key; this also repairs a stored 0 or negative
  // number, since knives are counted from 1 here.
  if (prefs().getInt("knifSelect") <= 0) prefs().setInt("knifSelect", 1);
}

void canves_click::update() { backKey(); }

// Each key is written only when it is missing, so running this on every enable keeps the player's
// progress. A new key needs the same guard.
void canves_click::initlisePlayerPrabs() {
  eng::Engine& e = eng::Engine::get();
  eng::SettingsStore& p = prefs();
  if (!p.hasKey("HighScore")) p.setInt("HighScore", 50);
  if (!p.hasKey("knifSelect")) p.setInt("knifSelect", 1);
  if (!p.hasKey("restart")) p.setInt("restart", 0);
  if (!p.hasKey("jugFilled")) p.setInt("jugFilled", 2);
  if (!p.hasKey("lastgiftdatetime")) {
    const eng::LocalDateTime now = e.platform.now(e.time.unscaledTime);
    p.setString("lastgiftdatetime", longDate(now.year, now.month, now.day, now.dayOfWeek));
  }
  if (!p.hasKey("SliderMaxVal")) p.setFloat("SliderMaxVal", 30.f);
  if (!p.hasKey("Level")) p.setInt("Level", 1);
  if (!p.hasKey("FallSpeed")) p.setFloat("FallSpeed", 1.3f);
}

void canves_click::backKey() {
  if (!eng::Engine::get().input.keyDown(eng::Key::Escape)) return;
  // click_game_pause clears both isPlaying and faile_bool, so the same key press goes on to the
  // panel checks below.
  if (gm && gm->isPlaying) click_game_pause();
  // This stands before the faile_bool test so that a store opened over the game-over panel can be
  // closed even after a failed run.
  if (shown(panel_store) && shown(panel_gameOver)) show(panel_store, false);
  if (!gm || gm->faile_bool) return;
  // Tested before the home panel because dailyBtn_click leaves home open underneath. In the other
  // order, Escape would bring up the quit question instead of closing the daily panel.
  if (shown(panel_dailyBomes)) {
    back_store();
  } else if (shown(panel_home) && !shown(panel_store)) {
    show(Quit_panel, true);
  } else if (shown(Quit_panel)) {
    btn_yes();
  } else if (shown(panel_setting) || shown(panel_store)) {
    show(panel_home, true);
    show(panel_setting, false);
    show(panel_store, false);
  }
}

// ---------------------------------------------------------------------------------------------
// Panels

void canves_click::settingBtn_click() {
  show(panel_setting, true);
  show(panel_home, false);
  buttonSound();
}

void canves_click::storeBtn_click() {
  show(panel_scoreBoad, true);
  show(panel_home, false);
  show(panel_store, true);
  show(panel_setting, false);
  buttonSound();
}

void canves_click::back_store() {
  if (shown(panel_gameCompleat) || shown(panel_gameOver)) {
    // The store opened over the end of a run closes onto that end, not onto the menu.
    show(panel_store, false);
  } else {
    // The one way back to the menu from the store, level and daily panels, so it closes them all
    // without asking which was open.
    show(panel_home, true);
    show(panel_setting, false);
    show(panel_store, false);
    show(panel_level, false);
    show(panel_dailyBomes, false);
  }
  buttonSound();
}

void canves_click::dailyBtn_click() {
  show(panel_dailyBomes, true);
  buttonSound();
}

void canves_click::clicl_levelBtn() {
  show(panel_home, false);
  show(panel_setting, false);
  show(panel_level, true);
  buttonSound();
}

void canves_click::sound_slider() {
  // Sets the run controller's own source directly and stores nothing, unlike the sliders
  // SoundManager looks after.
  if (gm && gm->sound && sound_volume) gm->sound->volume = sound_volume->value();
}

// ---------------------------------------------------------------------------------------------
// The knife picker

void canves_click::click_knifSelect(int num) {
  // Changes only what is on show; the stored "knifSelect" is not written here.
  buttonSound();
  for (size_t i = 0; i < knivesBtn.size(); ++i) {
    eng::Image* face = imageOf(knivesBtn[i]);
    // num counts from 1 and the list from 0, so num 3 lights knivesBtn[2]. Widening before the
    // subtraction keeps the smallest int from overflowing. A number without a button leaves every
    // face normal.
    if (int64_t(i) == int64_t(num) - 1) {
      if (face) face->sprite = Higlight_image;
      for (size_t b = 0; b < btnBuy.size() && b < 4; ++b) show(btnBuy[b], true);
      show(imgLock, true);
      // The preview takes the picture of the button's second child, while check_lock takes that of
      // the first.
      if (knifSElect)
        if (eng::Image* picture = childImage(knivesBtn[i], 1)) knifSElect->sprite = picture->sprite;
    } else if (face) {
      face->sprite = Normal_image;
    }
  }
}

void canves_click::check_lock() {
  const int32_t k = prefs().getInt("knifSelect");
  // Valid numbers run from 1 to the number of buttons, so k - 1 below stays inside the list.
  if (k < 1 || size_t(k) > knivesBtn.size()) {
    // A store written by another version of the game may name a knife this scene lacks: show
    // what is on show rather than read past the list.
    eng::Engine::get().log.line("canves_click: stored \"knifSelect\" " + std::to_string(k) +
                                " names no knife button; the scene has " + std::to_string(knivesBtn.size()));
    return;
  }
  eng::Image* picture = childImage(knivesBtn[size_t(k - 1)], 0);
  // Without a picture both the preview and the knife sprite keep what they had.
  if (!picture) return;
  if (knifSElect) knifSElect->sprite = picture->sprite;
  if (!knifPng.empty() && knifPng[0]) {
    if (auto* renderer = knifPng[0]->get<eng::SpriteRenderer>()) renderer->sprite = picture->sprite;
    knifPng[0]->setActive(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Leaving, the privacy page, the reset and the video reward

void canves_click::btn_no() {
  show(panel_home, true);
  show(Quit_panel, false);
}

void canves_click::btn_yes() { eng::Engine::get().platform.quit(); }

void canves_click::PrivacyPolicy() {
  eng::Engine& e = eng::Engine::get();
  // An empty address stops the test before openURL is called, and a refused one fails it, so both
  // end in the same log line.
  if (privacyPolicyUrl.empty() || !e.platform.openURL(privacyPolicyUrl))
    e.log.line("canves_click: the privacy page \"" + privacyPolicyUrl +
               "\" could not be opened; set `privacyPolicyUrl` to an http or https address");
}

void canves_click::ResetPlayerPrafabs() {
  eng::Engine& e = eng::Engine::get();
  // This empties the whole store, including knife ownership, jugs and volumes. It comes before the
  // load so that the next scene starts from missing keys; initlisePlayerPrabs writes its defaults
  // again when this component is next enabled.
  e.settings.deleteAll();
  e.scenes.load(0);
}

void canves_click::WatchVediotoErn() {
  buttonSound();
  // From the seeded 50 and 2, one reward leaves 550 and 7. Four of them bring the 20 jugs a knife
  // costs.
  prefs().addIntSaturating("HighScore", kVideoHighScore);
  prefs().addIntSaturating("jugFilled", kVideoJugs);
  if (AudiosorcePlay && collectionSound) AudiosorcePlay->playOneShot(collectionSound);
}

}  // namespace game
