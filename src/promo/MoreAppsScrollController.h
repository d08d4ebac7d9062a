#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "promo/ItemContainer.h"

namespace promo {

// The more-apps list: entries made from `itemTemplate` inside `container` (the content of a
// scrolling viewport, laid out by a VerticalLayoutGroup when it has one). An entry shows the
// icon on its Image named "Icon" (else its first Image), the name on its first Text, and runs
// the action from its first Button.
class MoreAppsScrollController : public engine::Behaviour {
 public:
  engine::Template itemTemplate;
  engine::Ref<engine::GameObject> container;

  void AddItem(const ItemContainer& item);
  // Removes every entry; they leave the layout at once (destroyed at the end of the frame).
  void ClearList();
  int ItemCount() const { return _itemCount; }

 private:
  void relayout();
  int _itemCount = 0;
};

}  // namespace promo
