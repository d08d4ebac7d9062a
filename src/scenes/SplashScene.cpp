/*
 * Builds the splash scene and wires its parts together by reference, keeping no state of its own.
 * One canvas holds the backdrop, the title, a loading screen and a privacy prompt. PrivacyUpdate
 * and CallPrivacy are both handed the same loading screen, so it has to be built before either of
 * them is set up.
 */
#include "scenes/SplashScene.h"

#include "menus/CallPrivacy.h"
#include "menus/Permission_Call.h"
#include "menus/PrivacyUpdate.h"
#include "menus/SplashScreen.h"
#include "scenes/AdBootstrap.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PolicyText.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

void build_splash_scene(World& w) {
  add_ad_bootstrap(w);
  w.create("Permission Request").add_component<Permission_Call>();

  GameObject& root = w.create("Splash Canvas");
  canvas(root);
  screen(root, "Backdrop", palette::kBackdrop).get_component<Image>()->raycast_target = false;
  label(root, "Title", {0.0f, -275.0f}, {1000.0f, 110.0f}, "HOUSE ESCAPE", 96, palette::kTitle,
        TextAnchor::MiddleCenter, true);

  // Loading screen: the splash bar into the menu.
  GameObject& loading = screen(root, "Loading Screen", Vec4(0.0f), false);
  // Even a fully transparent full-screen image can catch the pointer as a raycast target, so the
  // flag is cleared.
  loading.get_component<Image>()->raycast_target = false;
  label(loading, "Text", {0.0f, 140.0f}, {800.0f, 50.0f}, "Loading...", 28, palette::kTextDim);
  Image& fill = bar(loading, "Splash Bar", {0.0f, 200.0f}, {700.0f, 26.0f}, 0.0f);
  loading.add_component<SplashScreen>().fillBar = fill;

  // Privacy panel.
  GameObject* inner = nullptr;
  // The prompt hands back its content object through `inner`, which the labels and buttons below
  // need as their parent.
  GameObject& privacy = prompt(root, "Privacy Panel", {900.0f, 400.0f}, &inner);
  PrivacyUpdate& update = privacy.add_component<PrivacyUpdate>();
  update.MainMenu = loading;
  update.PrivacyPolicyUrl = menu_settings().privacy_policy_url;
  label(*inner, "Title", {0.0f, -150.0f}, {820.0f, 56.0f}, "Before you play", 40, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  Text& text = label(*inner, "Text", {0.0f, -40.0f}, {820.0f, 150.0f},
                     "House Escape keeps your progress and choices on this device and shows ads from "
                     "advertising networks, which may use your device's advertising identifier. "
                     "Please read and accept our privacy policy to continue.",
                     24);
  text.wrap = true;
  // Three buttons 240 wide with centres 270 apart leave gaps of 30 and span -390 to 390, inside
  // the 900 wide prompt.
  Button& accept = button(*inner, "Accept", {-270.0f, 130.0f}, {240.0f, 66.0f}, "Accept", 28);
  Button& decline = button(*inner, "Decline", {0.0f, 130.0f}, {240.0f, 66.0f}, "Decline", 26, palette::kButtonQuiet);
  Button& read = button(*inner, "Read Policy", {270.0f, 130.0f}, {240.0f, 66.0f}, "Read policy", 26,
                        palette::kButtonQuiet);
  bind(accept, update, &PrivacyUpdate::AcceptPrivacy);
  bind(decline, update, &PrivacyUpdate::DeclinePrivacy);
  bind(read, update, &PrivacyUpdate::VisitPrivacy);
  // Without a policy page the policy shipped with the game shows here.
  GameObject& policy = build_policy_text_panel(root);
  // Decided once, while building, so the URL must already be set. The null third argument names no
  // panel to switch off.
  if (update.PrivacyPolicyUrl.empty()) switch_on_click(read, &policy, nullptr);
  group(privacy, &accept, nullptr, true);

  // Lives outside the canvas, so switching a panel off does not touch it.
  CallPrivacy& call = w.create("Privacy Check").add_component<CallPrivacy>();
  call.Privacy_Panel = privacy;
  call.LoadingScreen = loading;
}

}  // namespace scenes
