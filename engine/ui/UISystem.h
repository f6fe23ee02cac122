#pragma once
// The interface: canvases of widgets, the presses and drags that reach them, and what to draw.
//
// Canvases register themselves while enabled, so nothing walks the world to find them. The
// system keeps no copy of the layout: every query resolves RectTransforms from the canvas down
// (Layout.h), and dispatch does nothing at all in a frame without pointer events.
//
// Hits: a screen point hits the topmost raycast target (a Graphic with raycastTarget, enabled, on
// an active object, inside every RectMask2D above it). Topmost means drawn last: the canvas with
// the highest sortingOrder, then later in the hierarchy (later siblings and children over earlier
// ones and their parents). From there the event goes to the nearest handler (PointerHandler.h). A
// covering image therefore swallows presses meant for a button below it, while a label, not a
// raycast target by default, lets them through.
//
// Clicks follow the usual touch rule: a button fires when it was pressed and the release lands on
// it again, while it is interactable. Dispatch runs in the frame's input phase, before the game's
// updates, so an update can already ask whether this frame's press went to the interface.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace eng {

class Input;
struct PointerEvent;
class Object;
class Button;
class Canvas;
class Image;
class Label;

class UISystem {
public:
  struct HitResult {
    Object* target = nullptr;  // the topmost raycast target
    Button* button = nullptr;  // the interactable button a press there would press, if any
  };

  // One graphic to draw, in draw order. The front end maps canvas units to pixels with
  // canvas->canvasToScreen and draws `rect` turned by `angle` about `pivot`, cut to `clip`.
  struct DrawItem {
    const Canvas* canvas = nullptr;
    const Object* object = nullptr;
    const Image* image = nullptr;  // exactly one of image and label is set
    const Label* label = nullptr;
    Rect rect;                     // canvas units, scaled, before rotation
    glm::vec2 pivot{0.f};          // canvas units
    float angle = 0.f;             // degrees, counter-clockwise
    glm::vec2 scale{1.f};          // of the object and its parents: a label's font grows with it
    bool flipX = false;            // a negative scale mirrors the art
    Color color;                   // the graphic's colour times its control's tint
    std::optional<Rect> clip;      // canvas units
  };

  // Phase 4 of the frame: this frame's pointer events reach the widgets.
  void dispatch(const Input& input);

  HitResult hitTest(glm::vec2 screenPixels) const;
  // Centre of the widget's rectangle in screen pixels; empty without a RectTransform under a canvas.
  std::optional<glm::vec2> screenCentre(const Object& widget) const;
  // Whether a press at this point would land on the interface rather than on the game below it.
  bool pointerOverUI(glm::vec2 screenPixels) const;
  // Whether the pointer's current (or, in the frame of its release, last) press landed on the
  // interface: a drag that began on a button is not the player steering.
  bool pressStartedOnUI(int fingerId = 0) const;

  // Everything to draw this frame, back to front. Brings sliders' fill and handle up to date first.
  std::vector<DrawItem> drawList();
  // Enabled root canvases, back to front.
  std::vector<Canvas*> canvases() const;

  // How far a press must move, in screen pixels, before it counts as a drag rather than a tap.
  float dragThreshold = 10.f;
  // The art catalogue's native sprite sizes in canvas units, for Image::setNativeSize.
  std::function<std::optional<glm::vec2>(std::string_view sprite)> spriteSize;

  // Canvas only.
  void addCanvas(const Canvas& canvas);
  void removeCanvas(const Canvas& canvas);

private:
  struct Pointer {
    PointerEventData data;
    ObjectRef press;  // the object that took the press (pointerUp, pointerClick)
    ObjectRef drag;   // the object that gets the drag, if the press turns into one
    bool eligibleForClick = false;
    bool onUI = false;
    bool released = false;  // kept until the next dispatch, for pressStartedOnUI
  };

  Object* raycast(glm::vec2 screenPixels) const;
  Pointer* active(int fingerId);
  void down(const PointerEvent& e);
  void move(const PointerEvent& e);
  void up(const PointerEvent& e);

  std::vector<Id> canvases_;
  std::vector<Pointer> pointers_;
};

}  // namespace eng
