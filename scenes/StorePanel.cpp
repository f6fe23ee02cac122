#include "scenes/StorePanel.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/ui/ScrollSnapRect.h"
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

constexpr int kPages = (game::Store::kKnives + game::Store::kGroupSize - 1) / game::Store::kGroupSize;
constexpr int kColumns = 4;

// The grid: one page is a whole canvas wide, so a page turn moves by exactly one view.
constexpr Rect kView{540, 820, 1080, 780};
constexpr float kCellW = 220, kCellH = 176;
constexpr float kColumnStep = 232, kRowStep = 190;
// Knives lie tilted in their cells, tip to the upper right, as on a shop's rack.
constexpr float kCellKnifeTilt = -40.f;
constexpr float kCellKnifeW = 46, kCellKnifeH = 184;  // centred on the cell

constexpr Rect kPreview{540, 1440, 1000, 330};
constexpr float kPreviewTilt = -62.f;

constexpr float kPanelOpen = 0.25f;
constexpr float kPanelClose = 0.5f;  // the interface controller deactivates the panel after 0.5 s
constexpr double kPick = 0.35;       // the preview's pop on every pick
constexpr double kBurst = 1.4;       // confetti flying out; the store hides it at 2 s

const eng::Color kLockShade{0.16f, 0.13f, 0.22f, 0.38f};
// Confetti in the palette of the buttons.
const eng::Color kConfetti[] = {colors::berry, colors::sun, colors::leaf, colors::sky, {0.66f, 0.45f, 0.9f, 1.f}};

// What each group's unlock button asks, and which store operation takes the payment.
struct Unlock {
  const char* name;
  const char* op;
  const char* price;
  const char* icon;
  const char* sprite;
};
constexpr Unlock kUnlocks[] = {
    {"button1", "UnlockCoin500", "500", "coin", "button_green"},
    {"button2", "UnlockCoin1500", "1500", "coin", "button_blue"},
    {"button3", "UnlockSpin", "SPIN", "icon_wheel", "button_orange"},
    {"button4", "UnlockGem", "5", "gem", "button_red"},
};

// The preview's pop and a little swing, replayed from the start on every pick.
std::shared_ptr<eng::AnimatorController> pickAnimation() {
  auto c = std::make_shared<eng::AnimatorController>();
  const glm::vec3 small{0.6f, 0.6f, 1.f}, over{1.12f, 1.12f, 1.f}, full{1.f, 1.f, 1.f};
  c->states.push_back(eng::AnimState("Idle", 0));
  c->states.push_back(eng::AnimState(
      "Knife Main", kPick, false, {}, {},
      {eng::AnimTrack(eng::AnimProperty::LocalScale,
                      {eng::AnimKey(0, small), eng::AnimKey(kPick * 0.6, over), eng::AnimKey(kPick, full)}),
       eng::AnimTrack(eng::AnimProperty::AngleZ,
                      {eng::AnimKey(0, -8.f), eng::AnimKey(kPick * 0.6, 4.f), eng::AnimKey(kPick, 0.f)})}));
  c->defaultState = "Idle";
  return c;
}

// Rings of confetti that grow and turn from the preview outwards: on a canvas only scale and turn
// animate, and a ring growing about its centre carries its pieces out along the radii.
std::shared_ptr<eng::AnimatorController> burstAnimation(int rings) {
  auto c = std::make_shared<eng::AnimatorController>();
  std::vector<eng::AnimTrack> tracks;
  for (int r = 0; r < rings; ++r) {
    const std::string ring = "Ring" + std::to_string(r + 1);
    const float reach = 1.2f + 0.35f * float(r);
    const float turn = (r % 2 ? -1.f : 1.f) * (70.f + 30.f * float(r));
    tracks.push_back(eng::AnimTrack(eng::AnimProperty::LocalScale,
                                    {eng::AnimKey(0, glm::vec3(0.15f, 0.15f, 1.f)),
                                     eng::AnimKey(kBurst * 0.45, glm::vec3(reach * 0.85f, reach * 0.85f, 1.f)),
                                     eng::AnimKey(kBurst, glm::vec3(reach, reach, 1.f))},
                                    ring));
    tracks.push_back(
        eng::AnimTrack(eng::AnimProperty::AngleZ, {eng::AnimKey(0, 0.f), eng::AnimKey(kBurst, turn)}, ring));
  }
  c->states.push_back(eng::AnimState("Burst", kBurst, false, {}, {}, std::move(tracks)));
  return c;
}

struct StorePanel {
  game::Store& store;
  game::UserInterfaceController& ui;
  eng::Object& content;

  void build() {
    // The interface controller's currency bar goes above the board.
    image(content, "Board", {540, 915, 1020, 1700}, "panel");
    label(content, "Title", {540, 1672, 640, 110}, "KNIFE STORE", 84, colors::berry).bold = true;
    auto& close = button(content, "ClosePanel", {952, 1672, 116, 116}, "store_close", "", ui, "ClosePanel");
    bind(close, ui, "TapSound");
    preview();
    grid();
    unlockButtons();
  }

  void preview() {
    image(content, "Spotlight", kPreview, "store_spotlight").raycastTarget = false;
    eng::Object& top = group(content, "topAnim", {kPreview.x, kPreview.y, 420, 420});
    auto& anim = top.add<eng::Animator>();
    anim.controller = pickAnimation();
    anim.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    store.topAnim = anim;
    eng::Image& main = image(top, "mainImage", {kPreview.x, kPreview.y, 78, 312}, "knife_0");
    main.raycastTarget = false;
    main.object().transform.setLocalAngleZ(kPreviewTilt);
    store.mainImage = main;

    // Over everything the preview shows, under nothing that takes a press.
    eng::Object& confetti = group(content, "confeti", {kPreview.x, kPreview.y, 10, 10});
    constexpr int kRings = 3;
    for (int r = 0; r < kRings; ++r) {
      eng::Object& ring = group(confetti, "Ring" + std::to_string(r + 1), {kPreview.x, kPreview.y, 10, 10});
      const int pieces = 10 + 2 * r;
      const float radius = 170.f + 40.f * float(r);
      for (int i = 0; i < pieces; ++i) {
        const float a = glm::two_pi<float>() * (float(i) + 0.5f * float(r)) / float(pieces);
        const eng::Color colour = kConfetti[size_t(i + r) % std::size(kConfetti)];
        eng::Image& piece =
            image(ring, "Piece", {kPreview.x + radius * std::cos(a), kPreview.y + radius * std::sin(a), 30, 17},
                  "confetti", colour);
        piece.raycastTarget = false;
        piece.object().transform.setLocalAngleZ(glm::degrees(a) + float(37 * i));
      }
    }
    auto& burst = confetti.add<eng::Animator>();
    burst.controller = burstAnimation(kRings);
    burst.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    store.confeti = confetti;
    confetti.setActive(false);
  }

  void grid() {
    // The view spans the canvas; the mask keeps the neighbouring pages out of a letterboxed window.
    eng::Object& view = group(content, "knifePages", kView);
    {
      // The pager puts the view's x at 0 from its anchor: the anchor is the canvas's middle.
      auto& rt = *view.get<eng::RectTransform>();
      rt.anchorMin.x = rt.anchorMax.x = 0.5f;
      rt.anchoredPosition.x = 0.f;
    }
    view.add<eng::RectMask2D>();
    // Drags that start between the cells still page the grid.
    image(view, "DragArea", kView, "", {1, 1, 1, 0});
    eng::Object& pages = group(view, "Content", kView);
    // Paging measures from the view's centre: the pages sit about the content's centre, and the
    // content about the view's.
    auto centre = [](eng::Object& o) {
      auto& rt = *o.get<eng::RectTransform>();
      rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
      rt.anchoredPosition = {0.f, 0.f};
    };
    centre(pages);

    auto& scroll = view.add<eng::ScrollRect>();
    scroll.content = *pages.get<eng::RectTransform>();
    scroll.horizontal = true;
    scroll.vertical = false;
    // The pager decides where a drag ends up; a coast would fight its glide.
    scroll.inertia = false;
    auto& snap = view.add<game::ScrollSnapRect>();
    snap.startingPage = 0;

    for (int p = 0; p < kPages; ++p) {
      eng::Object& page = group(pages, "Page" + std::to_string(p + 1), kView);
      centre(page);
      for (int slot = 0; slot < game::Store::kGroupSize; ++slot) {
        const int n = p * game::Store::kGroupSize + slot;
        if (n >= game::Store::kKnives) break;
        cell(page, n, slot);
      }
    }
    // The content's last child is no page: the frame rides with the pages it marks.
    eng::Image& frame = image(pages, "highlighter", {kView.x, kView.y, kCellW + 20, kCellH + 20}, "store_cell_frame");
    frame.raycastTarget = false;
    store.highlighter = frame.object();
    // Side by side from the start, as the pager will lay them out: the store frames the knife in
    // use when the panel first opens, before the pager has started.
    const float width = kView.w * float(kPages);
    auto& row = *pages.get<eng::RectTransform>();
    row.sizeDelta.x = width;
    row.anchoredPosition.x = width / 2 - kView.w / 2;
    for (int p = 0; p < kPages; ++p)
      pages.children()[size_t(p)]->get<eng::RectTransform>()->anchoredPosition.x =
          kView.w * (float(p) + 0.5f) - width / 2;

    eng::Object& dots = group(content, "pageSelectionIcons", {540, 390, 320, 60});
    for (int p = 0; p < kPages; ++p)
      image(dots, "Dot" + std::to_string(p + 1), {420 + 80.f * float(p), 390, 28, 28}, "store_dot_off").raycastTarget =
          false;
    snap.pageSelectionIcons = dots;
    snap.selectedPage = "store_dot_on";
    snap.unselectedPage = "store_dot_off";
    // The pager binds its arrows to its page turns itself.
    snap.prevButton = arrow("prevButton", {250, 390, 120, 96}, "store_arrow_left");
    snap.nextButton = arrow("nextButton", {830, 390, 120, 96}, "store_arrow_right");
    pagerSnap = &snap;
  }

  eng::Object& arrow(std::string name, Rect r, std::string sprite) {
    eng::Image& back = image(content, std::move(name), r, std::move(sprite));
    bind(back.object().add<eng::Button>(), ui, "TapSound");
    return back.object();
  }

  void cell(eng::Object& page, int n, int slot) {
    const int row = slot / kColumns, column = slot % kColumns;
    const float x = kView.x + (float(column) - 1.5f) * kColumnStep;
    const float y = kView.y + (1.5f - float(row)) * kRowStep;
    eng::Image& back = image(page, "knifeObj" + std::to_string(n), {x, y, kCellW, kCellH}, "store_cell");
    auto& b = back.object().add<eng::Button>();
    // A cell picks its own knife: the number is the cell's, so it is captured, not looked up.
    b.onClick.addListener([target = eng::Ref<game::Store>(store), n] {
      if (target) target->SetKnife(n);
    });
    bind(b, ui, "TapSound");
    eng::Image& knife = image(back.object(), "Knife", {x, y, kCellKnifeW, kCellKnifeH}, "knife_" + std::to_string(n));
    knife.raycastTarget = false;
    knife.object().transform.setLocalAngleZ(kCellKnifeTilt);
    store.knifeObj.push_back(back.object());
    if (n > 0) {
      // Shown by the scene, hidden by the store once the knife is owned.
      eng::Image& shade =
          image(back.object(), "knifeLock" + std::to_string(n), {x, y, kCellW, kCellH}, "store_cell", kLockShade);
      shade.raycastTarget = false;
      image(shade.object(), "Padlock", {x + 62, y - 46, 58, 60}, "icon_lock").raycastTarget = false;
      store.knifeLock.push_back(shade.object());
    }
  }

  void unlockButtons() {
    eng::Object& bottom = group(content, "bottomPanel", {540, 215, 960, 230});
    // Drawn under the buttons, which cover it: it reads only when the picked knife is owned.
    eng::Label& owned = label(bottom, "Equipped", {540, 210, 440, 110}, "EQUIPPED!", 64, colors::leaf);
    owned.bold = true;
    eng::ObjectRef* fields[] = {&store.button1, &store.button2, &store.button3, &store.button4};
    for (size_t g = 0; g < std::size(kUnlocks); ++g) {
      const Unlock& u = kUnlocks[g];
      auto& b = button(bottom, u.name, {540, 190, 480, 140}, u.sprite, "", store, u.op);
      bind(b, ui, "TapSound");
      label(b.object(), "Caption", {540, 300, 700, 56}, "UNLOCK THIS KNIFE", 42, colors::ink).bold = true;
      image(b.object(), "Icon", {420, 190, 84, 84}, u.icon).raycastTarget = false;
      eng::Label& price = label(b.object(), "Price", {590, 190, 260, 100}, u.price, 64, colors::white);
      price.bold = true;
      *fields[g] = b.object();
      b.object().setActive(false);
      pagerSnap->unlockButtons.push_back(b.object());
    }
    store.bottomPanel = bottom;
    pagerSnap->bottomPanel = bottom;
    // Nothing is picked yet, so nothing can be bought yet.
    bottom.setActive(false);
  }

  game::ScrollSnapRect* pagerSnap = nullptr;
};

}  // namespace

void buildStorePanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui) {
  eng::Object& panel = group(canvas, "knifeStorePanel");
  auto& store = panel.add<game::Store>();
  for (int i = 0; i < game::Store::kKnives; ++i) store.knife.push_back("knife_" + std::to_string(i));
  store.knifeStore = panel;
  auto& anim = panel.add<eng::Animator>();
  anim.controller = popPanelAnimation(kPanelOpen, kPanelClose, 0.8f);
  anim.updateMode = eng::AnimatorUpdateMode::UnscaledTime;

  image(panel, "Dim", kFullScreen, "", colors::dim);
  eng::Object& content = group(panel, "Content");
  StorePanel{store, ui, content}.build();

  panel.setActive(false);
  gm.st = store;
  ui.knifeStorePanel = panel;
}

}  // namespace scenes
