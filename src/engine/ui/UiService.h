#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class Dropdown;
class GameObject;
class PointerHandler;

// One thing to draw in the UI pass. Coordinates are screen pixels in the UI's convention
// (top-left origin, y down) of a screen of UiDrawList::screen_size; map them onto the drawable
// with an orthographic projection of (0, 0)..screen_size (the drawable may have other pixels,
// e.g. on high-DPI displays). Items are transient: rebuild them each frame.
struct UiDrawItem {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  // Where to draw: the element's rect (Horizontal/Vertical fills are already cut to their part;
  // a Radial360 fill covers the whole rect).
  ScreenRect rect;
  // Final colour, straight alpha: the element's colour × state tint, alpha × fade. Never 0 alpha.
  Vec4 color{1.0f};

  // Quad: the sprite, or null for a flat colour; the part of the sprite to show, as fractions
  // of its size with (0, 0) its top-left pixel corner (already cut for Horizontal/Vertical).
  SpritePtr sprite;
  Vec2 uv_min{0.0f, 0.0f};
  Vec2 uv_max{1.0f, 1.0f};
  // Radial360 fills are not cut: draw the pie of `fill_amount` (0..1) over `rect`, starting at
  // `fill_origin` (0 bottom, 1 right, 2 top, 3 left) and turning clockwise or not.
  // ui_radial_fill_triangles() makes the triangles. Other kinds have fill None here.
  FillMethod fill_method = FillMethod::None;
  float fill_amount = 1.0f;
  int fill_origin = 0;
  bool fill_clockwise = true;

  // Text: the string (UTF-8), its line height in screen pixels, alignment in `rect`, weight,
  // and whether it breaks lines at the rect's width.
  std::string text;
  float font_size = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = false;

  // [opt] Draw only inside this screen rectangle (a scrolling viewport's); none: unclipped.
  std::optional<ScreenRect> clip;

  const GameObject* object = nullptr;  // the element's object (null for labels); this frame only
};

// The whole UI pass of a frame, in draw order (first item at the back).
struct UiDrawList {
  Vec2 screen_size{1280.0f, 720.0f};
  std::vector<UiDrawItem> items;
};

// A vertex of a radial fill: screen position and sprite fraction (as uv above).
struct UiVertex {
  Vec2 position;
  Vec2 uv;
};
// Triangles (3 vertices each) that cover the visible pie of a Radial360 item.
void ui_radial_fill_triangles(const UiDrawItem& item, std::vector<UiVertex>& out);

// The UI service: pointer hit-testing and routing at the start of each frame, the immediate
// GUI's labels, and the draw list. Created by world.service<UiService>(); it makes sure the
// Input service exists first, so that it runs after Input has latched the frame's pointers.
//
// Each frame (begin_frame), for each pointer of Input::pointers():
//   - a pointer that began and lands on the UI (the topmost raycast-target graphic or hit area
//     of an active canvas) is claimed (Input::claim_pointer) and goes to the nearest enabled
//     PointerHandler on the element or its parents (if any, and if it accepts pointers);
//   - while it moves, that handler gets drags; when it ends, an up with whether it ended over
//     the same handler (a Button clicks then).
// Topmost: the canvas of highest sort_order, then later in the hierarchy (children over
// parents, later siblings over earlier ones); an open drop-down list is over everything.
// Inactive objects and disabled components are neither drawn nor hit.
class UiService : public Service {
 public:
  explicit UiService(World& world);
  ~UiService() override;

  void begin_frame() override;
  void scene_unloading() override;

  // The screen the UI lays out on (Input::screen_size()).
  Vec2 screen_size() const;

  // The topmost UI object at a screen point (nullptr if none), and the handler that would take
  // a pointer there (nullptr if none, or if the element has none).
  GameObject* raycast(Vec2 screen_point) const;
  PointerHandler* handler_at(Vec2 screen_point) const;
  // Whether a screen point is over the UI (would be claimed by a press there). While a modal
  // NavigationGroup is active every point is: presses outside it reach nothing behind it.
  bool is_over_ui(Vec2 screen_point) const;

  // Visits every active object of every active canvas in pointer-hit order (back to front:
  // canvas order, parents before children, siblings in order) with its screen rect.
  void visit_in_hit_order(const std::function<void(GameObject&, const ScreenRect&)>& visit) const;

  // Colour of the keyboard focus ring (UiNavigation), drawn over the focused element.
  Vec4 focus_ring_color{1.0f, 0.82f, 0.35f, 0.95f};

  // Builds the frame's draw list: every active canvas in draw order, then the open drop-down
  // list, then the immediate-mode labels of this frame. Call it after on_gui (the renderer's
  // present()).
  void collect_draw_list(UiDrawList& out) const;
  void collect_draw_list(std::vector<UiDrawItem>& out) const;

  // Immediate-mode labels (gui::label adds here). Cleared at the start of every frame.
  void add_label(const ScreenRect& rect, std::string_view text, const GuiStyle& style);
  int label_count() const;

  // The drop-down whose list is open, or nullptr.
  Dropdown* open_dropdown() const;
  void set_open_dropdown(Dropdown* dropdown);  // used by Dropdown

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace engine
