/*
 * Runs the ad networks for the game: calls go out through guarded, which records them and handles
 * failures, and answers come back as deliveries queued in pending_. A network posts results and
 * events through its AdsNetwork base; begin_frame offers the back key to a showing network,
 * updates the networks and then runs the queue. AdObject handles share their AdObjectState with
 * objects_. Its ads pointer is cleared when the ad is destroyed or the service goes, and from then
 * on the handle's load, show and hide do nothing.
 */
#include "engine/kits/Ads.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/AdObjects.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a factory can be set before an Ads service
// exists, even during static initialisation.
Ads::NetworkFactory& factory() {
  static Ads::NetworkFactory f;
  return f;
}

size_t index_of(AdNetworkId id) { return static_cast<size_t>(id); }

}  // namespace

// The return after the switch covers values outside the enum. As there is no default case,
// compilers can warn when a new enumerator is left out; the name functions below work the same
// way.
const char* ad_show_result_name(AdShowResult result) {
  switch (result) {
    case AdShowResult::Failed: return "Failed";
    case AdShowResult::Skipped: return "Skipped";
    case AdShowResult::Finished: return "Finished";
  }
  return "Unknown";
}

// These names are part of the call_log() text and of error messages, so renaming one changes both.
const char* ad_network_name(AdNetworkId id) {
  switch (id) {
    case AdNetworkId::AdMob: return "AdMob";
    case AdNetworkId::Vendor: return "Vendor";
    case AdNetworkId::AppLovin: return "AppLovin";
  }
  return "Unknown";
}

const char* ad_size_name(AdSize size) {
  switch (size) {
    case AdSize::Banner: return "Banner";
    case AdSize::SmartBanner: return "SmartBanner";
    case AdSize::MediumRectangle: return "MediumRectangle";
    case AdSize::IABBanner: return "IABBanner";
    case AdSize::Leaderboard: return "Leaderboard";
  }
  return "Unknown";
}

// show_banner records this name as the placement of its call.
const char* ad_position_name(AdPosition position) {
  switch (position) {
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::Top: return "Top";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "Unknown";
}

// install sets ads_; without a service the event is dropped, and the two functions below do the
// same.
void AdsNetwork::post_object_event(AdObjectId id, AdObjectEvent event, std::string message) {
  if (ads_) ads_->post_object_event(id_, id, event, std::move(message));
}

// Queues the callback instead of calling it, so the game gets its result from deliver. An empty
// callback is not queued, since calling it would throw.
void AdsNetwork::post_result(AdResultCallback done, AdShowResult result) {
  if (!ads_ || !done) return;
  ads_->post(id_, [done = std::move(done), result] { done(result); });
}

void AdsNetwork::post_event(std::string text) {
  if (ads_) ads_->post_event(id_, std::move(text));
}

// AdMob with call show_banner and placement Bottom gives "AdMob.show_banner(Bottom)"; an empty
// placement leaves the brackets empty.
std::string AdCall::text() const { return std::string(ad_network_name(network)) + "." + call + "(" + placement + ")"; }

Ads::Ads(World& world) : Service(world) {
  // Input and the UI handle their part of a frame first: a click on an overlay's button and
  // this frame's back key are known when begin_frame runs here.
  world.service<UiService>();
  // Fills the slot of each id, so network() can dereference it without a test. No factory, or a
  // factory that returns null, means the desktop network. A factory set after this loop does not
  // affect this service.
  for (int i = 0; i < kAdNetworkCount; ++i) {
    auto id = static_cast<AdNetworkId>(i);
    std::unique_ptr<AdsNetwork> n = factory() ? factory()(id) : nullptr;
    install(id, n ? std::move(n) : std::make_unique<DesktopAdsNetwork>());
  }
}

Ads::~Ads() {
  // Handles kept by the game (statics) outlive the service: their calls do nothing from now on.
  for (auto& o : objects_) o->ads = nullptr;
}

Ads& Ads::get() { return World::get().service<Ads>(); }

void Ads::set_network_factory(NetworkFactory f) { factory() = std::move(f); }

void Ads::install(AdNetworkId id, std::unique_ptr<AdsNetwork> network) {
  if (!network) network = std::make_unique<DesktopAdsNetwork>();
  std::unique_ptr<AdsNetwork>& slot = networks_[index_of(id)];
  AdsNetwork* old = slot.get();
  // Drops the deliveries queued by the network being replaced while its address still identifies
  // them; the assignment below destroys it. On the first install the slot is empty and the test of
  // old keeps everything.
  std::erase_if(pending_, [old](const Pending& p) { return old && p.network == old; });
  // The network's post functions reach the service and state their sender through these two
  // fields, so they are set before it goes into use.
  network->id_ = id;
  network->ads_ = this;
  slot = std::move(network);
}

AdsNetwork& Ads::network(AdNetworkId id) { return *networks_[index_of(id)]; }

// Common path of the game's calls to a network. body receives the installed network and its value
// is returned; after an exception the caller gets fallback, or the exception itself while
// raise_depth_ is above 0. Calls without a result return a dummy 0 through the comma operator, so
// that R can be deduced.
template <class R, class F>
R Ads::guarded(AdNetworkId id, const char* call, std::string_view placement, R fallback, F&& body) {
  // Recorded before body runs, so a call that fails is in the log too.
  calls_.push_back({id, call, std::string(placement)});
  try {
    return body(network(id));
  } catch (const std::exception& e) {
    if (raise_depth_ > 0) throw;
    log_error(std::string("Ad call ") + ad_network_name(id) + "." + call + " failed: " + e.what());
  } catch (...) {
    if (raise_depth_ > 0) throw;
    log_error(std::string("Ad call ") + ad_network_name(id) + "." + call + " failed");
  }
  return fallback;
}

void Ads::initialize(AdNetworkId id, std::string_view key, bool test_mode) {
  guarded(id, "initialize", {}, 0, [&](AdsNetwork& n) { return n.initialize(std::string(key), test_mode), 0; });
}

void Ads::show_banner(AdNetworkId id, AdPosition position) {
  guarded(id, "show_banner", ad_position_name(position), 0, [&](AdsNetwork& n) { return n.show_banner(position), 0; });
}

void Ads::hide_banner(AdNetworkId id) {
  guarded(id, "hide_banner", {}, 0, [](AdsNetwork& n) { return n.hide_banner(), 0; });
}

// Recorded directly rather than through guarded, as no network takes part. The name is looked up
// when an event is delivered, so the object need not exist yet.
void Ads::set_event_receiver(AdNetworkId id, std::string object_name) {
  calls_.push_back({id, "set_event_receiver", object_name});
  receivers_[index_of(id)] = std::move(object_name);
}

const std::string& Ads::event_receiver(AdNetworkId id) const { return receivers_[index_of(id)]; }

// Does the bookkeeping only; the network first learns the id from a later call such as load_ad.
// One counter numbers the ads of all networks. The list and the returned pointer share ownership
// of the state.
std::shared_ptr<detail::AdObjectState> Ads::create_object(AdNetworkId id, AdObjectSettings settings) {
  auto state = std::make_shared<detail::AdObjectState>();
  state->ads = this;
  state->network = id;
  state->id = next_object_++;
  state->settings = std::move(settings);
  calls_.push_back({id, state->settings.kind == AdObjectKind::Banner ? "create_banner" : "create_interstitial",
                    state->settings.unit_id});
  objects_.push_back(state);
  return state;
}

void Ads::load_object(detail::AdObjectState& ad, const AdRequest& request) {
  if (ad.destroyed) return;
  // Cleared before the network is asked, so an earlier ad is not reported as ready while the new
  // load runs or after it failed.
  ad.loaded = false;
  guarded(ad.network, "load_ad", ad.settings.unit_id, 0,
          [&](AdsNetwork& n) { return n.load_object(ad.id, ad.settings, request), 0; });
}

void Ads::show_object(detail::AdObjectState& ad) {
  if (ad.destroyed) return;
  bool shown = guarded(ad.network, "show_ad", ad.settings.unit_id, false, [&](AdsNetwork& n) { return n.show_object(ad.id); });
  // A banner goes by loaded, not by the network's answer: shown too early, it stays invisible
  // until the Loaded event turns it visible, and it keeps loaded so it can return after a hide. An
  // interstitial is used up by one show; if the network answers false, or fails and false is the
  // fallback, its flags stay as they were.
  if (ad.settings.kind == AdObjectKind::Banner) {
    if (ad.loaded) ad.visible = true;
  } else if (shown) {
    // On screen from now: Opening and Closed follow.
    ad.loaded = false;
    ad.showing = true;
  }
}

void Ads::hide_object(detail::AdObjectState& ad) {
  if (ad.destroyed) return;
  guarded(ad.network, "hide_ad", ad.settings.unit_id, 0, [&](AdsNetwork& n) { return n.hide_object(ad.id), 0; });
  // An interstitial's flags are left alone; Closed or destroy ends its showing state.
  if (ad.settings.kind == AdObjectKind::Banner) ad.visible = false;
}

void Ads::destroy_object(detail::AdObjectState& ad) {
  if (ad.destroyed) return;
  // The state is final before the network is called: a nested destroy returns at once, and a
  // failure that guarded rethrows still leaves the ad destroyed.
  ad.destroyed = true;
  ad.loaded = ad.showing = ad.visible = false;
  ad.ads = nullptr;  // not tracked from now on
  // Keeps the state alive through the network call below, which still reads ad after the list has
  // given up its share.
  std::shared_ptr<detail::AdObjectState> keep;
  std::erase_if(objects_, [&](const std::shared_ptr<detail::AdObjectState>& o) {
    if (o.get() != &ad) return false;
    keep = o;
    return true;
  });
  guarded(ad.network, "destroy_ad", ad.settings.unit_id, 0, [&](AdsNetwork& n) { return n.destroy_object(ad.id), 0; });
}

void Ads::post_object_event(AdNetworkId from, AdObjectId id, AdObjectEvent event, std::string message) {
  // Looked up at posting by id and network together, but held weakly, so a queued event does not
  // prolong the life of an ad.
  std::weak_ptr<detail::AdObjectState> target;
  for (auto& o : objects_)
    if (o->id == id && o->network == from) target = o;
  post(from, [target, event, message = std::move(message)] {
    std::shared_ptr<detail::AdObjectState> ad = target.lock();
    // An ad destroyed between posting and delivery gets no event. An id that matched nothing left
    // target empty and ends here as well.
    if (!ad || ad->destroyed) return;
    // Copies: a handler may destroy or replace its own ad.
    AdObjectHandlers h = ad->handlers;
    switch (event) {
      case AdObjectEvent::Loaded:
        // Flags change before the handler runs, so is_loaded() already reads true inside loaded.
        // The same order holds for the other events that change flags.
        ad->loaded = true;
        if (ad->settings.kind == AdObjectKind::Banner) ad->visible = true;
        if (h.loaded) h.loaded();
        break;
      case AdObjectEvent::FailedToLoad:
        ad->loaded = false;
        if (h.failed_to_load) h.failed_to_load(message);
        break;
      case AdObjectEvent::Opening:
        ad->loaded = false;
        ad->showing = true;
        if (h.opening) h.opening();
        break;
      case AdObjectEvent::Closed:
        ad->showing = false;
        if (h.closed) h.closed();
        break;
      case AdObjectEvent::LeavingApplication:
        if (h.leaving_application) h.leaving_application();
        break;
    }
  });
}

// ---------------------------------------------------------------- ad object handles

AdObject::AdObject(AdNetworkId network, AdObjectSettings settings) {
  if (World* w = World::current()) {
    state_ = w->service<Ads>().create_object(network, std::move(settings));
  } else {
    // Without a world there is no service to register with. The handle gets a state of its own
    // with ads null, so its getters work.
    state_ = std::make_shared<detail::AdObjectState>();
    state_->network = network;
    state_->settings = std::move(settings);
  }
}

AdObject::~AdObject() {
  // Destructors are noexcept by default, so an exception rethrown by guarded would end the program
  // if it left this one.
  try {
    destroy();
  } catch (...) {
    // A failing network inside a RaiseScope: the ad is gone for the game either way.
  }
}

void AdObject::load(const AdRequest& request) {
  if (state_->ads) state_->ads->load_object(*state_, request);
}

void AdObject::destroy() {
  if (state_->ads) {
    state_->ads->destroy_object(*state_);
  } else {
    // No service is attached, so there is no network to tell. A repeated destroy also lands here,
    // because destroy_object cleared ads.
    state_->destroyed = true;
  }
}

AdBanner::AdBanner(AdNetworkId network, std::string unit_id, AdSize size, AdPosition position)
    : AdObject(network, AdObjectSettings{AdObjectKind::Banner, std::move(unit_id), size, position}) {}

void AdBanner::show() {
  if (state_->ads) state_->ads->show_object(*state_);
}

void AdBanner::hide() {
  if (state_->ads) state_->ads->hide_object(*state_);
}

AdInterstitial::AdInterstitial(AdNetworkId network, std::string unit_id)
    : AdObject(network, AdObjectSettings{AdObjectKind::Interstitial, std::move(unit_id)}) {}

void AdInterstitial::show() {
  if (state_->ads) state_->ads->show_object(*state_);
}

// Readiness queries are recorded like the other calls, and a network that fails reads as not
// ready.
bool Ads::interstitial_ready(AdNetworkId id) {
  return guarded(id, "interstitial_ready", {}, false, [](AdsNetwork& n) { return n.interstitial_ready(); });
}
void Ads::load_interstitial(AdNetworkId id) {
  guarded(id, "load_interstitial", {}, 0, [](AdsNetwork& n) { return n.load_interstitial(), 0; });
}
void Ads::show_interstitial(AdNetworkId id) {
  guarded(id, "show_interstitial", {}, 0, [](AdsNetwork& n) { return n.show_interstitial(), 0; });
}
bool Ads::rewarded_video_ready(AdNetworkId id, std::string_view placement) {
  return guarded(id, "rewarded_video_ready", placement, false,
                 [&](AdsNetwork& n) { return n.rewarded_video_ready(placement); });
}
// done is handed on to the network, which can answer through post_result. Moving it is fine
// because body runs at most once per call.
void Ads::show_rewarded_video(AdNetworkId id, std::string_view placement, AdResultCallback done) {
  guarded(id, "show_rewarded_video", placement, 0,
          [&](AdsNetwork& n) { return n.show_rewarded_video(placement, std::move(done)), 0; });
}
bool Ads::rewarded_interstitial_ready(AdNetworkId id) {
  return guarded(id, "rewarded_interstitial_ready", {}, false,
                 [](AdsNetwork& n) { return n.rewarded_interstitial_ready(); });
}
void Ads::load_rewarded_interstitial(AdNetworkId id) {
  guarded(id, "load_rewarded_interstitial", {}, 0, [](AdsNetwork& n) { return n.load_rewarded_interstitial(), 0; });
}
void Ads::show_rewarded_interstitial(AdNetworkId id) {
  guarded(id, "show_rewarded_interstitial", {}, 0, [](AdsNetwork& n) { return n.show_rewarded_interstitial(), 0; });
}

// Replaces the earlier listener; an empty one switches listening off. This is not recorded as a
// call.
void Ads::set_event_listener(AdNetworkId id, AdEventListener listener) {
  listeners_[index_of(id)] = std::move(listener);
}

bool Ads::showing() const {
  for (auto& n : networks_)
    if (n && n->showing()) return true;
  return false;
}

std::vector<std::string> Ads::call_log() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const AdCall& c : calls_) out.push_back(c.text());
  return out;
}

// The address of the installed network travels with the delivery, so install can drop it together
// with its sender.
void Ads::post(AdNetworkId from, std::function<void()> delivery) {
  pending_.push_back({from, networks_[index_of(from)].get(), std::move(delivery)});
}

void Ads::post_event(AdNetworkId from, std::string text) {
  // Listener and receiver name are read at delivery, so changes made after posting count. The
  // listener runs first; a receiver it sets gets this same event.
  post(from, [this, from, text = std::move(text)] {
    if (const AdEventListener& l = listeners_[index_of(from)]) {
      AdEventListener copy = l;  // the listener may replace itself
      copy(text);
    }
    const std::string& name = receivers_[index_of(from)];
    if (name.empty()) return;
    GameObject* target = world().find(name);
    if (!target) return;
    Ref<GameObject> alive(*target);
    // Collected before anything is called, because a handler may add or remove components and
    // upset a loop over components(). Each Ref then tells whether its component still exists, and
    // alive does so for the object.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components())
      if (dynamic_cast<AdEventReceiver*>(c.get())) receivers.emplace_back(*c);
    for (Ref<Component>& r : receivers)
      if (Component* c = r.get(); c && alive && !c->pending_destroy())
        dynamic_cast<AdEventReceiver*>(c)->on_ad_event(from, text);
  });
}

void Ads::deliver() {
  // Deliveries may post more; those wait for the next frame.
  std::vector<Pending> now;
  now.swap(pending_);
  for (Pending& p : now) {
    // Each delivery has its own try, so one failing handler does not cost the others theirs.
    // Unlike in guarded, raise_depth_ plays no part and failures are only logged.
    try {
      p.delivery();
    } catch (const std::exception& e) {
      log_error(std::string("Ad result of ") + ad_network_name(p.from) + " failed in its handler: " + e.what());
    } catch (...) {
      log_error(std::string("Ad result of ") + ad_network_name(p.from) + " failed in its handler");
    }
  }
}

// The order matters: the back key comes first, so a network's reaction to it can still arrive this
// frame, and deliver comes last, so events raised in update do too. What the game's own calls
// cause later in the frame waits for the next one.
void Ads::begin_frame() {
  if (showing() && Input::back_pressed()) {
    // The first showing network that accepts the press takes it. If none does, it is not consumed
    // and the game can still react to it.
    for (auto& n : networks_)
      if (n->showing() && n->back_pressed()) {
        Input::consume_back();
        break;
      }
  }
  // Unscaled time keeps ads running at normal speed while the game is slowed or paused.
  float real_dt = world().unscaled_dt();
  for (size_t i = 0; i < networks_.size(); ++i) {
    try {
      networks_[i]->update(real_dt);
    } catch (const std::exception& e) {
      log_error(std::string("Ad network ") + ad_network_name(static_cast<AdNetworkId>(i)) + " failed: " + e.what());
    }
  }
  deliver();
}

}  // namespace engine
