/*
 * Builds the advertising part of a scene out of plain interface objects and joins it to the game's
 * ad manager. On a load that finds no networks, buildAds makes a canvas that survives loads, fills
 * an AdPresenter's fields with references to its parts, and hands the manager two networks that
 * reach that presenter through a callback. On later loads the networks stay and just take the
 * newly read behaviour. Every load also gets a fresh configuration component, with test controls
 * bound to it if the setting asks for them. Rectangles are centre x, centre y, width and height on
 * a 1080 by 1920 canvas, with y pointing up.
 */
#include "scenes/AdPanels.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdPresenter.h"
#include "engine/ads/HousePrimaryNetwork.h"
#include "engine/ads/HouseSecondaryNetwork.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTestPanel.h"
#include "game/ads/InitializeAdsManager.h"
#include "scenes/Build.h"
#include "scenes/MainMenu.h"

namespace scenes {

namespace {

using eng::ads::Creative;

// Above every panel and the loading overlay: an ad covers the whole game.
constexpr int kAdsSorting = 200;
// Lower than kAdsSorting, so an ad that is up also covers the test controls.
constexpr int kTestWidgetsSorting = 95;
// Also paints the hole of the countdown ring, which looks cut out because it matches the cover
// around it.
constexpr eng::Color kCover{0.06f, 0.05f, 0.11f, 0.97f};
constexpr eng::Color kPill{0.05f, 0.04f, 0.09f, 0.85f};
constexpr eng::Color kRingBack{0.24f, 0.22f, 0.32f, 1.f};
constexpr eng::Color kSoftInk{0.42f, 0.39f, 0.48f, 1.f};
// A phone's banner is 320 x 50 and its medium rectangle 300 x 250 in its own units; on our
// canvas a banner spans the width, and the rectangle keeps its shape at a size that still
// leaves the menu's top row readable beside it.
constexpr float kBannerHeight = 170.f;
// 720 / 600 is 1.2, the same as 300 / 250: both sides are scaled by 2.4, so change them together.
constexpr float kRectW = 720.f, kRectH = 600.f;

// What each of our networks serves, in turn. Sponsors are made up; the pictures are the game's.
std::vector<Creative> primaryInventory() {
  // The values are positional: sponsor, headline, body, picture, button words, accent colour.
  // Swapping two of the strings would still compile.
  return {
      {"Orchard Fresh", "Juice pressed this morning", "Sweet oranges, squeezed and chilled. Try a glass today!",
       "fruit_orange", "ORDER NOW", {1.f, 0.62f, 0.2f, 1.f}},
      {"Edge & Co.", "Knives that stay sharp", "Forged steel with an edge for life, and free sharpening.",
       "knife_12", "SHOP NOW", colors::sky},
      {"Melon Splash", "Summer in a bottle", "Watermelon cooler with nothing added but ice.", "fruit_watermelon",
       "TRY IT", colors::leaf},
      {"Berry Bowl", "Fresh berries every week", "Strawberries from the farm to your door, every Monday.",
       "fruit_strawberry", "SUBSCRIBE", colors::berry},
  };
}

std::vector<Creative> secondaryInventory() {
  return {
      {"Gem Quest", "Dig for treasure!", "A puzzle adventure with a new cave every day. Free to play.", "gem",
       "PLAY FREE", colors::sky},
      {"Pineapple Pop", "The tropics in every can", "Sparkling pineapple soda, cold from the fridge.",
       "fruit_pineapple", "GET IT", colors::sun},
      {"Kiwi Kitchen", "Dinner in ten minutes", "Easy recipes for busy evenings, with a shopping list.",
       "fruit_kiwi", "LEARN MORE", colors::leaf},
  };
}

// The label starts without words. The test controls fill theirs in at once, while the ad's labels
// go into the presenter's fields. The reference returned lets a caller adjust alignment or
// wrapping afterwards.
eng::Label& text(eng::Object& parent, std::string name, Rect r, float size, eng::Color color, bool bold = false) {
  eng::Label& l = label(parent, std::move(name), r, "", size, color);
  l.bold = bold;
  return l;
}

// A small dark pill with a word on it: "AD", "VIDEO AD", "TEST AD".
eng::Label& pill(eng::Object& parent, std::string name, Rect r, std::string word, eng::Color back, eng::Color ink) {
  // Back and word share one group so the pill can be switched as a whole. The label is what is
  // returned, so a caller that needs the whole pill, as the test badges do, takes its object's
  // parent.
  eng::Object& g = group(parent, std::move(name), r);
  decoration(g, "Back", r, "bar_back").color = back;
  eng::Label& l = label(g, "Text", {r.x, r.y, r.w - 16, r.h}, std::move(word), r.h * 0.5f, ink);
  l.bold = true;
  return l;
}

// Creation order is drawing order here: the cover comes first, the card's burst goes before its
// picture, and the close button comes last. Each part the presenter has to change is stored in `p`
// as it is made, so a part added here stays static unless it gets a field too.
void buildFullScreen(eng::Object& canvas, eng::ads::AdPresenter& p) {
  eng::Object& root = group(canvas, "FullScreenAd");
  p.fullScreen.root = root;
  // Takes every press: the game below is not played through an ad.
  image(root, "Cover", kFullScreen, "", kCover);

  // Shared centre line of the top row. The tallest control there, the 124-high close button,
  // reaches from 1763 to 1887 and so stays inside the 1920 canvas.
  constexpr float top = 1825;
  p.kindText = pill(root, "Kind", {150, top, 230, 76}, "AD", kPill, colors::white);
  p.fullScreen.testBadge = pill(root, "TestBadge", {390, top, 230, 76}, "TEST AD", colors::sun, colors::ink).object().parent();

  // The countdown: a ring that runs down around the seconds left, then a star once they have.
  eng::Object& countdown = group(root, "Countdown", {835, top, 120, 120});
  decoration(countdown, "RingBack", {835, top, 120, 120}, "dot").color = kRingBack;
  eng::Image& ring = decoration(countdown, "Ring", {835, top, 120, 120}, "dot");
  ring.color = colors::sun;
  ring.fillMethod = eng::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillClockwise = false;
  p.countdownRing = ring;
  // A smaller disc over the bigger one leaves a band (120 - 92) / 2 = 14 wide, and that band is
  // the visible ring. It must come after the ring and before the seconds.
  decoration(countdown, "RingHole", {835, top, 92, 92}, "dot").color = kCover;
  p.countdownText = text(countdown, "Seconds", {835, top, 92, 92}, 54, colors::white, true);
  p.countdown = countdown;
  // Takes the same place as the countdown, and the presenter holds both groups so that one can
  // stand in for the other.
  eng::Object& finished = group(root, "Finished", {835, top, 120, 120});
  decoration(finished, "Glow", {835, top, 120, 120}, "dot").color = colors::leaf;
  decoration(finished, "Star", {835, top + 2, 84, 84}, "star").color = colors::white;
  p.finished = finished;

  eng::Object& card = group(root, "Card", {540, 1010, 920, 1180});
  decoration(card, "Board", {540, 1010, 920, 1180}, "panel");
  p.fullScreen.sponsor = text(card, "Sponsor", {540, 1520, 760, 70}, 46, kSoftInk, true);
  eng::Image& burst = decoration(card, "Burst", {540, 1225, 580, 580}, "wheel_burst");
  burst.color.a = 0.6f;
  p.fullScreen.accent = burst;
  eng::Image& picture = decoration(card, "Picture", {540, 1225, 360, 360}, "");
  picture.preserveAspect = true;
  p.fullScreen.picture = picture;
  // Room for a headline of two lines above the body.
  p.fullScreen.headline = text(card, "Headline", {540, 860, 840, 150}, 66, colors::ink, true);
  p.fullScreen.body = text(card, "Body", {540, 730, 760, 110}, 42, kSoftInk);
  // The press is bound by the operation's name as a string, so renaming ClickAd on the presenter
  // means changing it here as well. The caption is then looked up by its object name, "Caption".
  eng::Button& action = button(card, "ClickAd", {540, 560, 620, 160}, "button_green", "LEARN MORE", p, "ClickAd");
  p.fullScreen.action = *action.object().find("Caption")->get<eng::Label>();

  decoration(root, "ProgressBack", {540, 300, 900, 46}, "bar_back");
  eng::Image& bar = decoration(root, "Progress", {540, 300, 880, 30}, "bar_fill");
  bar.color = colors::sun;
  bar.fillMethod = eng::FillMethod::Horizontal;
  p.progress = bar;
  p.hint = text(root, "Hint", {540, 200, 940, 110}, 42, colors::white);

  // Last, so nothing of the ad covers it.
  button(root, "CloseAd", {985, top, 120, 124}, "icon_close", "", p, "CloseAd");
}

// A banner across the screen's width at height y; `name` is its object's.
void buildBanner(eng::Object& canvas, eng::ads::AdCard& card, const char* name, float y, eng::ads::AdPresenter& p) {
  // `y` is the banner's centre. With a height of 170 the top banner sits at 1835 and covers 1750
  // to 1920; the bottom one sits at 85 and covers 0 to 170.
  eng::Object& root = group(canvas, name, {540, y, 1080, kBannerHeight});
  card.root = root;
  image(root, "Back", {540, y, 1080, kBannerHeight}, "white", colors::cream);
  card.accent = image(root, "Accent", {8, y, 16, kBannerHeight}, "white", colors::sun);
  eng::Image& picture = decoration(root, "Picture", {110, y, 130, 130}, "");
  picture.preserveAspect = true;
  card.picture = picture;
  card.sponsor = text(root, "Sponsor", {445, y + 38, 500, 56}, 40, colors::ink, true);
  card.sponsor->alignment = eng::TextAnchor::MiddleLeft;
  card.headline = text(root, "Headline", {445, y - 30, 500, 60}, 36, kSoftInk);
  card.headline->alignment = eng::TextAnchor::MiddleLeft;
  // The box is 60 high and the text 36, so a second line would not fit and would crowd the
  // sponsor's name, which starts 10 above the box.
  card.headline->wrap = false;
  pill(root, "Kind", {1030, y + 58, 80, 42}, "AD", kPill, colors::white);
  card.testBadge = pill(root, "TestBadge", {940, y + 58, 110, 42}, "TEST", colors::sun, colors::ink).object().parent();
  eng::Button& action = button(root, "ClickBanner", {860, y - 12, 280, 110}, "button_blue", "", p, "ClickAd");
  card.action = text(action.object(), "Caption", {860, y - 12, 260, 100}, 38, colors::white, true);
}

// Fills the canvas's top left corner, x 0 to 720 and y 1320 to 1920. The contents are placed down
// from `top`, so a smaller kRectH does not move them: the button's lower edge is 567 below the
// top, and a board shorter than that would leave it hanging out.
void buildRectangle(eng::Object& canvas, eng::ads::AdCard& card, eng::ads::AdPresenter& p) {
  const float cx = kRectW / 2, cy = 1920 - kRectH / 2, top = 1920;
  eng::Object& root = group(canvas, "Rectangle", {cx, cy, kRectW, kRectH});
  card.root = root;
  image(root, "Board", {cx, cy, kRectW, kRectH}, "panel");
  card.sponsor = text(root, "Sponsor", {cx, top - 62, 520, 50}, 36, kSoftInk, true);
  card.accent = decoration(root, "Burst", {cx, top - 222, 260, 260}, "wheel_burst");
  eng::Image& picture = decoration(root, "Picture", {cx, top - 222, 180, 180}, "");
  picture.preserveAspect = true;
  card.picture = picture;
  card.headline = text(root, "Headline", {cx, top - 397, 640, 70}, 46, colors::ink, true);
  pill(root, "Kind", {kRectW - 80, top - 62, 80, 42}, "AD", kPill, colors::white);
  card.testBadge = pill(root, "TestBadge", {80, top - 62, 110, 42}, "TEST", colors::sun, colors::ink).object().parent();
  eng::Button& action = button(root, "ClickRectangle", {cx, top - 512, 420, 110}, "button_green", "", p, "ClickAd");
  card.action = text(action.object(), "Caption", {cx, top - 512, 400, 100}, 42, colors::white, true);
}

}  // namespace

// The cards must all be built before the closing loop, which goes through each card's root to hide
// it. The full-screen ad is built last so that it lies over the banners and the rectangle.
eng::ads::AdPresenter& buildAdScreen(eng::World& w) {
  eng::Object& c = canvas(w, "AdsCanvas", kAdsSorting);
  c.keepAcrossLoads = true;
  auto& p = c.add<eng::ads::AdPresenter>();
  buildBanner(c, p.bannerTop, "BannerTop", 1920 - kBannerHeight / 2, p);
  buildBanner(c, p.bannerBottom, "BannerBottom", kBannerHeight / 2, p);
  buildRectangle(c, p.rectangle, p);
  buildFullScreen(c, p);
  // Nothing shows until a network puts an ad up.
  for (eng::ads::AdCard* card : {&p.fullScreen, &p.bannerTop, &p.bannerBottom, &p.rectangle}) card->root->setActive(false);
  return p;
}

// Both networks get the same answer port, clock and screen, and differ in their inventory and
// behaviour. The clock is unscaled time, so slowing or stopping the game's own time does not hold
// up an ad.
void startAdNetworks(game::AdsManager& m, eng::ads::AdPresenter& presenter, const game::AdsConfig& cfg) {
  eng::Engine& e = eng::Engine::get();
  const eng::Ref<eng::ads::AdPresenter> screen(presenter);
  auto setup = [&](std::vector<Creative> inventory, const eng::ads::Behaviour& behaviour) {
    // These callbacks are kept after this function returns. `e` refers to the engine itself, not
    // to a local, and `screen` is captured by value; capturing the local by reference would leave
    // it dangling.
    return eng::ads::HouseSetup{m.answerPort(), [&e] { return e.time.unscaledTime; },
                                [screen]() -> eng::ads::AdScreen* { return screen.get(); }, std::move(inventory),
                                behaviour};
  };
  m.useNetworks(std::make_shared<eng::ads::HousePrimaryNetwork>(setup(primaryInventory(), cfg.primaryNetwork)),
                std::make_shared<eng::ads::HouseSecondaryNetwork>(setup(secondaryInventory(), cfg.secondaryNetwork)));
}

namespace {

// The networks outlive the load, but a changed configuration counts from the next requests.
void retuneNetworks(game::AdsManager& m, const game::AdsConfig& cfg) {
  // The manager hands back a general network, so the cast picks out our own kind; one of another
  // kind gives null and is left as it is. The inventory is not touched.
  if (auto* p = dynamic_cast<eng::ads::HousePrimaryNetwork*>(m.primaryNetwork())) p->setBehaviour(cfg.primaryNetwork);
  if (auto* s = dynamic_cast<eng::ads::HouseSecondaryNetwork*>(m.secondaryNetwork()))
    s->setBehaviour(cfg.secondaryNetwork);
}

// The toggle sits on the canvas, outside the column it folds, so it stays in reach while the
// column is hidden.
void buildTestControls(eng::World& w, game::InitializeAdsManager& init) {
  eng::Object& c = canvas(w, "adsTestWidgets", kTestWidgetsSorting);
  auto& fold = c.add<game::AdsTestPanel>();
  button(c, "AdsTestToggle", {990, 1330, 150, 80}, "button_grey", "ADS", fold, "Toggle");
  eng::Object& column = group(c, "AdsTestPanel", {900, 870, 330, 820});
  fold.panel = column;
  // Each string is the button's object name, its caption and the operation called on `init`, so it
  // must match an operation's name there exactly.
  const char* const ops[] = {"ShowBanner",          "HideBanner",           "ShowBannerRectangle",
                             "HideBannerRectangle", "ShowPrimaryInterstitial", "ShowSecondaryInters",
                             "ShowPrimaryRewarded", "ShowSecondaryRewarded",   "HideAllAds"};
  // Nine buttons 90 apart run from 1240 down to 520, within the column's 460 to 1280. A tenth at
  // 430 would stick out below, so the column has to grow with the list.
  float y = 1240;
  for (const char* op : ops) {
    eng::Button& b = button(column, op, {900, y, 330, 80}, "button_blue", "", init, op);
    text(b.object(), "Caption", {900, y, 310, 70}, 28, colors::white, true).text = op;
    y -= 90;
  }
  column.setActive(false);
}

}  // namespace

// The configuration is read again on each load, so an edited file counts without a restart. The
// screen is built only inside the branch without networks, which keeps later loads from adding a
// second surviving canvas.
void buildAds(eng::World& w) {
  eng::Engine& e = eng::Engine::get();
  const game::AdsConfig cfg = game::loadAdsConfig(e.log);
  game::AdsManager& m = game::AdsManager::Instance();
  if (!m.hasNetworks()) startAdNetworks(m, buildAdScreen(w), cfg);
  else retuneNetworks(m, cfg);

  eng::Object& o = w.create("InitializeAdsManager");
  auto& init = o.add<game::InitializeAdsManager>();
  init.myBannerPosition = cfg.myBannerPosition;
  init.myPrimaryBannerID1 = cfg.myPrimaryBannerID1;
  init.myPrimaryBannerID2 = cfg.myPrimaryBannerID2;
  init.myPrimaryIntersID = cfg.myPrimaryIntersID;
  init.myPrimaryRewardedID = cfg.myPrimaryRewardedID;
  init.mySecondaryGameID = cfg.mySecondaryGameID;
  init.mySecondaryinterID = cfg.mySecondaryinterID;
  init.mySecondaryRewadedID = cfg.mySecondaryRewadedID;
  init.TestAds = cfg.TestAds;
  // Positional as well: the two banners, then the interstitial, then the rewarded unit, all of the
  // primary network.
  init.setSampleUnits({cfg.testPrimaryBannerID1, cfg.testPrimaryBannerID2, cfg.testPrimaryIntersID,
                       cfg.testPrimaryRewardedID});

  // Only the value 1 brings up the controls. They come last because their buttons are bound to
  // `init`.
  if (e.settings.getInt("testWidgets") == 1) buildTestControls(w, init);
}

}  // namespace scenes
