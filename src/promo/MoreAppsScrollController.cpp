/*
 * Builds and clears the visible entries of the more-apps list. AddItem instantiates the template
 * under the container and fills in whichever of icon, text and button the entry has. The count is
 * kept in _itemCount rather than taken from the container's children, because cleared entries
 * remain children until the end of the frame.
 */
#include "promo/MoreAppsScrollController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace promo {

namespace {

engine::Image* icon_of(engine::GameObject& entry) {
  for (engine::Image* img : entry.get_components_in_children<engine::Image>(true))
    if (img->game_object().name() == "Icon") return img;
  return entry.get_component_in_children<engine::Image>(true);
}

}  // namespace

void MoreAppsScrollController::AddItem(const ItemContainer& item) {
  engine::GameObject* parent = container.get();
  // Returning before the count changes keeps ItemCount at the number of entries really made, which
  // decides whether the handler shows its button.
  if (!parent || !itemTemplate) {
    engine::log_error("MoreAppsScrollController: no entry template or container");
    return;
  }
  engine::GameObject& entry = engine::instantiate(itemTemplate, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0), parent);
  entry.transform().set_local_scale(engine::Vec3(1.0f));
  if (engine::Image* icon = icon_of(entry)) icon->sprite = item.sprite;
  if (auto* text = entry.get_component_in_children<engine::Text>(true)) text->text = item.appName;
  // An empty action is not registered, since calling an empty std::function throws.
  if (auto* button = entry.get_component_in_children<engine::Button>(true))
    if (item.btnAction) button->on_click.add_listener(item.btnAction);
  ++_itemCount;
  relayout();
}

void MoreAppsScrollController::ClearList() {
  _itemCount = 0;
  engine::GameObject* parent = container.get();
  if (!parent) return;
  engine::Transform& t = parent->transform();
  // Destruction is deferred, so the children keep their indexes during this loop and none is
  // skipped.
  for (int i = 0; i < t.child_count(); ++i) {
    engine::GameObject& entry = t.child(i).game_object();
    // Left over from a clear earlier in the same frame.
    if (entry.pending_destroy()) continue;
    // Without this the relayout below would still count the entries waiting for destruction.
    entry.set_active(false);
    engine::destroy(entry);
  }
  relayout();
}

void MoreAppsScrollController::relayout() {
  if (engine::GameObject* parent = container.get())
    if (auto* layout = parent->get_component<engine::VerticalLayoutGroup>()) layout->rebuild();
}

}  // namespace promo
