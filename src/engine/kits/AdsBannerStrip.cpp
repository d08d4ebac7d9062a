/*
 * Builds a simulated banner as an object tree of its own: a canvas root, a coloured rect and a
 * text label stretched over it. Size and position pass through two lookup functions into the rect.
 * Only the root is remembered, so closing destroys that one object, and both reopening and
 * destruction go through the same close.
 */
#include "engine/kits/AdsBannerStrip.h"

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace engine {

AdsBannerStrip::~AdsBannerStrip() { close(); }

Vec2 AdsBannerStrip::size_of(AdSize size) {
  switch (size) {
    case AdSize::Banner: return {320.0f, 50.0f};
    case AdSize::SmartBanner: return {1280.0f, 50.0f};
    case AdSize::MediumRectangle: return {300.0f, 250.0f};
    case AdSize::IABBanner: return {468.0f, 60.0f};
    case AdSize::Leaderboard: return {728.0f, 90.0f};
  }
  return {320.0f, 50.0f};
}

Vec2 AdsBannerStrip::anchor_of(AdPosition position) {
  switch (position) {
    case AdPosition::Bottom: return {0.5f, 1.0f};
    case AdPosition::Top: return {0.5f, 0.0f};
    case AdPosition::TopLeft: return {0.0f, 0.0f};
    case AdPosition::TopRight: return {1.0f, 0.0f};
    case AdPosition::BottomLeft: return {0.0f, 1.0f};
    case AdPosition::BottomRight: return {1.0f, 1.0f};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 1.0f};
}

void AdsBannerStrip::open(World& world, const std::string& network, AdSize size, AdPosition position) {
  // The root survives scene loads, so a strip still open must be destroyed here before root_ is
  // overwritten.
  close();
  GameObject& root = world.create("Ad Banner");
  root.dont_destroy_on_load();
  Canvas& canvas = root.add_component<Canvas>();
  canvas.sort_order = kSortOrder;
  canvas.match_width_or_height = 0.5f;

  UiRect& rect = ui_element(root, "Banner");
  // One value serves as anchor and pivot, keeping the strip inside the screen: for BottomRight,
  // {1, 1} puts its bottom-right corner on the screen's.
  Vec2 anchor = anchor_of(position);
  rect.place(anchor, {0.0f, 0.0f}, size_of(size));
  rect.pivot = anchor;
  Image& face = rect.game_object().add_component<Image>();
  face.color = Vec4(0.93f, 0.9f, 0.78f, 0.96f);
  face.raycast_target = false;  // a banner takes no input

  UiRect& label_rect = ui_element(rect.game_object(), "Label");
  label_rect.stretch();
  Text& label = label_rect.game_object().add_component<Text>();
  label.text = "Ad · " + network + " banner (simulated)";
  label.font_size = 18;
  label.color = Vec4(0.15f, 0.13f, 0.1f, 1.0f);
  label.alignment = TextAnchor::MiddleCenter;
  root_ = root;
}

void AdsBannerStrip::close() {
  // A null ref skips the destroy, so closing twice does nothing more.
  if (GameObject* r = root_.get()) r->world().destroy(*r);
  root_.reset();
}

}  // namespace engine
