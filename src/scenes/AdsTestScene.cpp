/*
 * Lays out three panels side by side, for single ads, menu placements and play placements, whose
 * buttons call straight into the test components. The local helpers make the widgets, and call()
 * turns a component and one of its methods into a click handler. Each builder adds its component
 * first, then makes the buttons bound to it and stores the panels in its fields. The ad manager
 * has to exist before all of this, because the placements and the extra listener depend on it.
 */
#include "scenes/AdsTestScene.h"

#include <functional>
#include <string>

#include "ads/AdsTest_Vek.h"
#include "ads/AppLovinAdEventListener.h"
#include "ads/GamePlayTest_Vek.h"
#include "ads/ShowAds_Vek.h"
#include "engine/ui/Ui.h"
#include "scenes/AdBootstrap.h"
#include "scenes/AdPlacement.h"

namespace scenes {

using namespace engine;

namespace {

const Vec4 kPanel(0.08f, 0.07f, 0.08f, 0.92f);
const Vec4 kInnerPanel(0.16f, 0.14f, 0.15f, 0.95f);
const Vec4 kButton(0.32f, 0.12f, 0.1f, 1.0f);
const Vec4 kText(0.9f, 0.88f, 0.84f, 1.0f);

// The second AppLovin listener sits on the manager (the SDK's receiver) only while this scene
// lives: game scenes must not have it, since it lifts the global audio pause.
class SceneListener : public Behaviour {
 public:
  // A reference, not ownership by the scene: the listener belongs to the manager object, which
  // outlives the scene, so it has to be removed by hand.
  Ref<Component> listener;
  // Destroys just the listener component and leaves the manager object with its adapters in place.
  // An empty reference means there is nothing left to remove.
  void on_destroy() override {
    if (Component* c = listener.get()) c->world().destroy(*c);
  }
};

Text& label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, const std::string& text,
            int font_size) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, at, size);
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = font_size;
  t.color = kText;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

// The title is a child of the panel, so switching the panel off hides it too. The active state is
// set last, after the image and the title are in place.
GameObject& panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, const std::string& title,
                  bool active = true, Vec4 color = kPanel) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, at, size);
  r.game_object().add_component<Image>().color = color;
  label(r.game_object(), "Title", {0.5f, 0.0f}, {0.0f, 8.0f}, {size.x, 36.0f}, title, 24);
  r.game_object().set_active(active);
  return r.game_object();
}

// The text doubles as the object's name, so two buttons under one parent need different texts to
// be told apart by name. The label gets the button's full size and is centred on it.
Button& button(GameObject& parent, const std::string& text, Vec2 at, std::function<void()> on_click,
               Vec2 size = {190.0f, 44.0f}) {
  UiRect& r = ui_element(parent, text);
  r.place({0.5f, 0.0f}, at, size);
  Image& face = r.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(64, 24, 8.0f);
  face.color = kButton;
  Button& b = r.game_object().add_component<Button>();
  label(r.game_object(), "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, size, text, 19);
  b.on_click.add_listener(std::move(on_click));
  return b;
}

// Binds a handler without arguments to one component. The component is held through a Ref and
// looked up at each press, so a button that outlives its component does nothing instead of calling
// into a destroyed object.
template <class C>
std::function<void()> call(C& component, void (C::*handler)()) {
  Ref<C> ref(component);
  return [ref, handler] {
    if (C* c = ref.get()) (c->*handler)();
  };
}

void build_facade(GameObject& root) {
  GameObject& screen = panel(root, "Facade", {0.0f, 0.0f}, {20.0f, 20.0f}, {420.0f, 680.0f}, "Networks");
  ShowAds_Vek& f = screen.add_component<ShowAds_Vek>();
  struct Op {
    const char* text;
    void (ShowAds_Vek::*handler)();
  };
  // Button order follows this table: entries fill the grid from left to right, two to a row. A new
  // ad needs just one more entry, as long as the rows stay above the two text panels below them.
  const Op ops[] = {
      {"AdMob banner", &ShowAds_Vek::AdMobBanner},         {"AdMob interstitial", &ShowAds_Vek::AdMobInterstitial},
      {"Hide AdMob banner", &ShowAds_Vek::HideAdMobBanner}, {"Destroy AdMob banner", &ShowAds_Vek::DestroyAdMobBanner},
      {"AppLovin", &ShowAds_Vek::ShowAppLovin},             {"AppLovin rewarded", &ShowAds_Vek::ShowAppLovinRewarded},
      {"AppLovin banner", &ShowAds_Vek::ShowAppLovinBanner}, {"Hide AppLovin banner", &ShowAds_Vek::HideAppLovinBanner},
      {"Vendor video", &ShowAds_Vek::ShowVendor},           {"Vendor rewarded", &ShowAds_Vek::ShowVendorRewardedAd},
      {"Rewarded video", &ShowAds_Vek::ShowRewardedAd},     {"Vungle", &ShowAds_Vek::ShowVungle},
      {"Vungle rewarded", &ShowAds_Vek::VungleRewarded},    {"Show rewarded panel", &ShowAds_Vek::EnableRewarded},
      {"Show simple panel", &ShowAds_Vek::EnableSimple},
  };
  int i = 0;
  for (const Op& op : ops) {
    // Even entries go left and odd ones right. Entry 3 lands at x 100 and y 56 + 1 * 52 = 108; the
    // last, entry 14, at x -100 and y 56 + 7 * 52 = 420, which is above the first text panel at
    // 480.
    float x = (i % 2) ? 100.0f : -100.0f;
    float y = 56.0f + static_cast<float>(i / 2) * 52.0f;
    button(screen, op.text, {x, y}, call(f, op.handler));
    ++i;
  }
  // These two texts stand in for real panels, so that the two "Show ... panel" buttons have
  // something to act on.
  f.simple = label(screen, "Simple", {0.5f, 0.0f}, {0.0f, 480.0f}, {380.0f, 40.0f}, "Simple panel", 20).game_object();
  f.rewarded = label(screen, "Rewarded", {0.5f, 0.0f}, {0.0f, 530.0f}, {380.0f, 40.0f}, "Rewarded panel", 20).game_object();
}

// Needs an open build scope: the main menu panel is built active, and add_ad_placement takes an
// active panel only inside such a scope.
void build_menu_screen(GameObject& root) {
  GameObject& screen = panel(root, "Menu Screen", {0.0f, 0.0f}, {460.0f, 20.0f}, {380.0f, 680.0f}, "Menu placements");
  AdsTest_Vek& t = screen.add_component<AdsTest_Vek>();
  GameObject& menu =
      panel(screen, "Main Menu Panel", {0.5f, 0.0f}, {0.0f, 220.0f}, {340.0f, 200.0f}, "Main menu", true, kInnerPanel);
  GameObject& selection = panel(screen, "Selection Panel", {0.5f, 0.0f}, {0.0f, 440.0f}, {340.0f, 200.0f}, "Selection",
                                false, kInnerPanel);
  add_ad_placement(menu, AdLocation::MainMenu);
  add_ad_placement(selection, AdLocation::Selection);
  // The handlers get their panels through these fields, so both must be set before a button can be
  // pressed.
  t.MainMenu = menu;
  t.Selection = selection;
  button(screen, "Main menu", {-95.0f, 60.0f}, call(t, &AdsTest_Vek::BtnMainMenu), {170.0f, 44.0f});
  button(screen, "Selection", {95.0f, 60.0f}, call(t, &AdsTest_Vek::BtnSelection), {170.0f, 44.0f});
  button(screen, "GamePlay", {0.0f, 120.0f}, call(t, &AdsTest_Vek::BtnGamePlay), {170.0f, 44.0f});
}

// The in-game panel starts active and the three end panels start hidden, all three at the same
// place, so they are meant to be shown one at a time.
void build_play_screen(GameObject& root) {
  GameObject& screen = panel(root, "Play Screen", {0.0f, 0.0f}, {860.0f, 20.0f}, {400.0f, 680.0f}, "Play placements");
  GamePlayTest_Vek& t = screen.add_component<GamePlayTest_Vek>();
  GameObject& in_game =
      panel(screen, "In Game Panel", {0.5f, 0.0f}, {0.0f, 60.0f}, {360.0f, 220.0f}, "In game", true, kInnerPanel);
  button(in_game, "Pause", {0.0f, 50.0f}, call(t, &GamePlayTest_Vek::btnPause));
  button(in_game, "Game over", {0.0f, 100.0f}, call(t, &GamePlayTest_Vek::btnGameOver));
  button(in_game, "Success", {0.0f, 150.0f}, call(t, &GamePlayTest_Vek::btnGameSuccess));
  t.InGame = in_game;
  struct End {
    const char* name;
    const char* title;
    AdLocation at;
    Ref<GameObject>* slot;
  };
  // Each slot points at a field of t, which lives as long as the loop that fills it. Game over and
  // success share the GameEnd location, so they differ in title and slot but not in the ads they
  // ask for.
  const End ends[] = {{"Pause Panel", "Paused", AdLocation::Pause, &t.Pause},
                      {"Game Over Panel", "Game over", AdLocation::GameEnd, &t.GameOver},
                      {"Success Panel", "Level complete", AdLocation::GameEnd, &t.Success}};
  for (const End& e : ends) {
    GameObject& p = panel(screen, e.name, {0.5f, 0.0f}, {0.0f, 300.0f}, {360.0f, 200.0f}, e.title, false, kInnerPanel);
    button(p, "Back", {0.0f, 60.0f}, call(t, &GamePlayTest_Vek::btnBack));
    button(p, "Main menu scene", {0.0f, 120.0f}, call(t, &GamePlayTest_Vek::btnBackMainMenu));
    add_ad_placement(p, e.at);
    *e.slot = p;
  }
}

}  // namespace

// The listener is added to the manager but its lifetime is tied to an object of this scene,
// through SceneListener.
void build_ads_test_scene(World& w) {
  GameObject& manager = add_ad_bootstrap(w);
  SceneListener& scoped = w.create("AppLovin Test Listener").add_component<SceneListener>();
  scoped.listener = manager.add_component<AppLovinAdEventListener>();

  GameObject& root = w.create("Ads Test Canvas");
  // Halfway between matching the width and matching the height, so neither side alone decides the
  // scale.
  root.add_component<Canvas>().match_width_or_height = 0.5f;
  UiRect& back = ui_element(root, "Backdrop");
  back.stretch();
  Image& backdrop = back.game_object().add_component<Image>();
  backdrop.color = Vec4(0.03f, 0.03f, 0.04f, 1.0f);
  // The backdrop covers the whole canvas, so it must not take presses.
  backdrop.raycast_target = false;
  build_facade(root);
  build_menu_screen(root);
  build_play_screen(root);
}

}  // namespace scenes
