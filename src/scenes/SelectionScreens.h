#pragma once
// The contents of the menu's level screen, character screen and two coin stores. They fill the
// panels that the "MainMenu" builder has made (each with a title and Back) and rebind Back to
// the screen's own handler.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "scenes/MainMenuRefs.h"

namespace scenes {

void build_selection_screens(MainMenuRefs& refs);  // the three below, in this order

void build_level_screen(MainMenuRefs& refs);      // LevelScreen.cpp: LevelSelection
void build_character_screen(MainMenuRefs& refs);  // CharacterScreen.cpp: ItemSelectionMain, Data
void build_coin_stores(MainMenuRefs& refs);       // CoinStores.cpp: StoreSelection, WatchVideoStore

namespace selection_ui {

// An image of `sprite` tinted `color`, centred at `at`, that takes no pointer.
engine::Image& icon(engine::GameObject& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                    engine::SpritePtr sprite, engine::Vec4 color);
// The panel's Back button, its clicks now going to `handler` alone (null, logged, when the panel
// has none).
engine::Button* rebind_back(engine::GameObject& panel, std::function<void()> handler);
// Calls `handler` on `target` with `arg` when `b` is clicked (skipped once `target` is gone).
template <class T, class A>
void bind_arg(engine::Button& b, T& target, void (T::*handler)(A), std::decay_t<A> arg) {
  engine::Ref<T> ref(target);
  b.on_click.add_listener([ref, handler, arg] {
    if (T* t = ref.get()) (t->*handler)(arg);
  });
}

}  // namespace selection_ui
}  // namespace scenes
