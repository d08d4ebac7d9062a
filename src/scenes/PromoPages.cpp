/*
 * Builds up to three promotion views, one for each anchor the caller fills in: a scrolling page of
 * apps, a card on the main menu and a card above the exit prompt. Each is laid out first and then
 * gets a handler from promo, which receives the config address and the parts it works on. That
 * address is shared by all three and read while they are built, so set_promo_config_url has to be
 * called before build_promo_pages. The result points to objects that live in the scene.
 */
#include "scenes/PromoPages.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollController.h"
#include "promo/NativeAdsHandler.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace scenes {

using namespace engine;

namespace {

std::string g_config_url;
// A statics reset empties the address, so it has to be set again before the next pages are built.
HE_STATICS_RESET({ g_config_url.clear(); });

const Vec4 kPanel{0.06f, 0.05f, 0.05f, 0.94f};
const Vec4 kCard{0.13f, 0.11f, 0.1f, 0.96f};
const Vec4 kButton{0.42f, 0.08f, 0.07f, 0.95f};
const Vec4 kInk{0.9f, 0.87f, 0.8f, 1.0f};
const Vec4 kDim{0.62f, 0.6f, 0.55f, 1.0f};

// The text covers the whole parent, so the alignment alone decides where it stands. With wrapping
// off it stays on one line.
Text& text_in(GameObject& parent, const char* name, const char* text, int size, TextAnchor align, Vec4 color) {
  UiRect& r = ui_element(parent, name);
  r.stretch();
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = size;
  t.alignment = align;
  t.color = color;
  t.wrap = false;
  return t;
}

// A rounded button at a fixed place in `parent`: anchor/pivot `anchor`, offset `at`.
Button& button(GameObject& parent, const char* name, const char* caption, Vec2 anchor, Vec2 at, Vec2 size) {
  UiRect& r = ui_element(parent, name);
  // The anchor is a fraction of the parent with y down, and also the pivot: 0.5, 1 with offset 0,
  // -20 puts the button's bottom edge 20 units above the parent's, centred.
  r.place(anchor, at, size);
  Image& face = r.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(static_cast<int>(size.x), static_cast<int>(size.y), 10.0f);
  face.color = kButton;
  Button& b = r.game_object().add_component<Button>();
  // The letters follow the height of the button: 60 units give a font size of 27.
  Text& t = text_in(r.game_object(), "Label", caption, static_cast<int>(size.y * 0.45f), TextAnchor::MiddleCenter, kInk);
  t.bold = true;
  return b;
}

UiRect& card(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, at, size);
  Image& bg = r.game_object().add_component<Image>();
  bg.sprite = Sprite::rounded_rect(static_cast<int>(size.x), static_cast<int>(size.y), 16.0f);
  bg.color = kCard;
  return r;
}

// A square without a sprite yet. Keeping the aspect stops a picture of another shape from being
// stretched, and presses pass through to what lies behind.
Image& picture(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, float side) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, at, Vec2(side));
  Image& img = r.game_object().add_component<Image>();
  img.preserve_aspect = true;
  img.raycast_target = false;
  return img;
}

// One entry of the more-apps list: icon, name, and an "Install" look; the whole row is a button.
void build_entry(GameObject& e) {
  // Added directly because the row is the object passed in; ui_element would make a child of it.
  UiRect& r = e.add_component<UiRect>();
  r.size_delta = Vec2(0.0f, 96.0f);
  Image& bg = e.add_component<Image>();
  bg.sprite = Sprite::rounded_rect(200, 48, 12.0f);
  bg.color = kCard;
  e.add_component<Button>();
  // Icon and name stay empty here, as this function gives only the shape shared by the rows and no
  // app's data.
  UiRect& icon = ui_element(e, "Icon");
  icon.place(Vec2(0.0f, 0.5f), Vec2(12.0f, 0.0f), Vec2(76.0f));
  Image& img = icon.game_object().add_component<Image>();
  img.preserve_aspect = true;
  img.raycast_target = false;
  UiRect& name = ui_element(e, "Name");
  // Keeps the name clear of its neighbours: the icon ends 88 units from the left and the GET face
  // begins 136 from the right, which leaves gaps of 16 and 14.
  name.stretch(Vec2(104.0f, 0.0f), Vec2(150.0f, 0.0f));
  Text& t = name.game_object().add_component<Text>();
  t.font_size = 28;
  t.alignment = TextAnchor::MiddleLeft;
  t.color = kInk;
  t.wrap = false;
  UiRect& get = ui_element(e, "Get");
  get.place(Vec2(1.0f, 0.5f), Vec2(-16.0f, 0.0f), Vec2(120.0f, 50.0f));
  Image& face = get.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(120, 50, 10.0f);
  face.color = kButton;
  // GET is only a picture of a button. Letting presses through means that they reach the Button on
  // the row itself.
  face.raycast_target = false;
  text_in(get.game_object(), "Label", "GET", 22, TextAnchor::MiddleCenter, kInk).bold = true;
}

// Makes the page hidden and its handler beside it. The free-games button may be null: the page is
// still built and returned, but then nothing here opens it.
void build_more_apps(const PromoPageAnchors& a, PromoPageObjects& out) {
  GameObject& page = ui_element(*a.canvas, "More Apps Page").game_object();
  page.get_component<UiRect>()->stretch();
  Image& dim = page.add_component<Image>();
  dim.color = Vec4(0.0f, 0.0f, 0.0f, 0.7f);  // takes every press behind the page
  UiRect& panel = ui_element(page, "Panel");
  panel.place(Vec2(0.5f), Vec2(0.0f), Vec2(760.0f, 620.0f));
  Image& bg = panel.game_object().add_component<Image>();
  bg.sprite = Sprite::rounded_rect(190, 155, 12.0f);
  bg.color = kPanel;
  UiRect& title = ui_element(panel.game_object(), "Title");
  title.place(Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(700.0f, 60.0f));
  Text& tt = title.game_object().add_component<Text>();
  tt.text = "More Free Games";
  tt.font_size = 40;
  tt.bold = true;
  tt.alignment = TextAnchor::MiddleCenter;
  tt.color = Vec4(0.78f, 0.1f, 0.08f, 1.0f);

  UiRect& view = ui_element(panel.game_object(), "Viewport");
  // Leaves room for the title, which ends at 80, and for Back, which begins 80 above the bottom.
  // What remains of the 760 x 620 panel is a view of 700 x 424.
  view.stretch(Vec2(30.0f, 96.0f), Vec2(30.0f, 100.0f));
  view.game_object().add_component<Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.25f);
  ScrollRect& scroll = view.game_object().add_component<ScrollRect>();
  UiRect& content = ui_element(view.game_object(), "Content");
  // Tied to the top edge of the view at full width, with the pivot in the top left corner, so
  // added height extends the list downwards.
  content.anchor_min = Vec2(0.0f, 0.0f);
  content.anchor_max = Vec2(1.0f, 0.0f);
  content.pivot = Vec2(0.0f, 0.0f);
  content.size_delta = Vec2(0.0f, 0.0f);
  VerticalLayoutGroup& layout = content.game_object().add_component<VerticalLayoutGroup>();
  layout.spacing = 10.0f;
  layout.padding_top = layout.padding_bottom = 10.0f;
  layout.padding_left = layout.padding_right = 10.0f;
  scroll.content = content;

  // Shared by the listeners that open and close the page; a press after the page was destroyed
  // does nothing.
  Ref<GameObject> page_ref(page);
  Button& back = button(panel.game_object(), "Back", "Back", Vec2(0.5f, 1.0f), Vec2(0.0f, -20.0f), Vec2(220.0f, 60.0f));
  back.on_click.add_listener([page_ref] {
    if (page_ref) page_ref->set_active(false);
  });
  page.set_active(false);

  // The handler and its list live outside the page, so they run from scene start.
  GameObject& holder = a.canvas->world().create("More Apps", a.canvas);
  auto& list = holder.add_component<promo::MoreAppsScrollController>();
  // The list makes its rows through build_entry, so a change to the look of a row belongs there.
  list.itemTemplate = Template{"More Apps Entry", build_entry};
  list.container = &content.game_object();
  auto& handler = holder.add_component<promo::MoreAppsHandler>();
  handler.configFileUrl = g_config_url;
  if (a.free_games_button) {
    handler._moreAppsBtn = a.free_games_button;
    a.free_games_button->on_click.add_listener([page_ref] {
      if (page_ref) page_ref->set_active(true);
    });
  }
  out.more_apps_page = &page;
  out.more_apps = &handler;
}

// Places the card 32 units in from the panel's lower right corner. From the top of its 300 units,
// the tag takes 10 to 38, the picture 44 to 204 and the button 224 to 284.
void build_native_ad(const PromoPageAnchors& a, PromoPageObjects& out) {
  UiRect& c = card(*a.main_menu_panel, "Native Ad", Vec2(1.0f, 1.0f), Vec2(-32.0f, -32.0f), Vec2(240.0f, 300.0f));
  GameObject& o = c.game_object();
  UiRect& tag = ui_element(o, "Sponsored");
  tag.place(Vec2(0.0f, 0.0f), Vec2(16.0f, 10.0f), Vec2(200.0f, 28.0f));
  Text& t = tag.game_object().add_component<Text>();
  t.text = "Sponsored";
  t.font_size = 20;
  t.color = kDim;
  t.alignment = TextAnchor::MiddleLeft;
  Image& img = picture(o, "Promo Image", Vec2(0.5f, 0.0f), Vec2(0.0f, 44.0f), 160.0f);
  Button& play = button(o, "Play", "PLAY", Vec2(0.5f, 1.0f), Vec2(0.0f, -16.0f), Vec2(200.0f, 60.0f));
  auto& h = o.add_component<promo::NativeAdsHandler>();
  h.configFileUrl = g_config_url;
  h.PromoImage = img;
  h.PlayBtn = play;
  // Handed back so that the caller can reach PromoImage and put a placeholder picture in it.
  out.native_ad = &h;
}

void build_self_promo(const PromoPageAnchors& a, PromoPageObjects& out) {
  // Above the prompt's own box, centred on it.
  UiRect& c = card(*a.exit_prompt, "Self Cross Promotion", Vec2(0.5f, 0.0f), Vec2(0.0f, -20.0f), Vec2(560.0f, 200.0f));
  // The call above set the pivot to the card's top edge, which would put the card at -20 to 180,
  // over the prompt. With the pivot at its bottom edge it covers -220 to -20 and stays above.
  c.pivot = Vec2(0.5f, 1.0f);
  GameObject& o = c.game_object();
  // The picture takes x 20 to 180, and the texts and buttons start at 200. Play ends at 360 and OK
  // runs from 380 to 540, which leaves 20 units to the right edge.
  Image& img = picture(o, "Promo Image", Vec2(0.0f, 0.5f), Vec2(20.0f, 0.0f), 160.0f);
  UiRect& caption = ui_element(o, "Caption");
  caption.place(Vec2(0.0f, 0.0f), Vec2(200.0f, 24.0f), Vec2(340.0f, 80.0f));
  Text& t = caption.game_object().add_component<Text>();
  t.text = "Before you go: try our other games";
  t.font_size = 26;
  t.color = kInk;
  t.alignment = TextAnchor::MiddleLeft;
  Button& play = button(o, "Play", "PLAY", Vec2(0.0f, 1.0f), Vec2(200.0f, -24.0f), Vec2(160.0f, 60.0f));
  Button& ok = button(o, "Ok", "OK", Vec2(0.0f, 1.0f), Vec2(380.0f, -24.0f), Vec2(160.0f, 60.0f));
  auto& h = o.add_component<promo::SelfCrossPromotionHandler>();
  h.configFileUrl = g_config_url;
  h.PromoImage = img;
  h.PlayBtn = play;
  h.OkBtn = ok;
  out.self_promo = &h;
}

}  // namespace

// Views without an anchor are skipped and their result fields keep their defaults, so callers test
// them before use. The menu makes use of this with separate calls for the main-menu pages and for
// the exit prompt.
PromoPageObjects build_promo_pages(const PromoPageAnchors& anchors) {
  PromoPageObjects out;
  if (anchors.canvas) build_more_apps(anchors, out);
  if (anchors.main_menu_panel) build_native_ad(anchors, out);
  if (anchors.exit_prompt) build_self_promo(anchors, out);
  return out;
}

void set_promo_config_url(std::string url) { g_config_url = std::move(url); }
// Returns the shared string itself, so a reference that is kept sees later changes.
const std::string& promo_config_url() { return g_config_url; }

}  // namespace scenes
