#include "engine/kits/Ads.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

Ads::NetworkFactory& factory() {
  static Ads::NetworkFactory f;
  return f;
}

size_t index_of(AdNetworkId id) { return static_cast<size_t>(id); }

}  // namespace

const char* ad_show_result_name(AdShowResult result) {
  switch (result) {
    case AdShowResult::Failed: return "Failed";
    case AdShowResult::Skipped: return "Skipped";
    case AdShowResult::Finished: return "Finished";
  }
  return "Unknown";
}

const char* ad_network_name(AdNetworkId id) {
  switch (id) {
    case AdNetworkId::AdMob: return "AdMob";
    case AdNetworkId::Vendor: return "Vendor";
    case AdNetworkId::AppLovin: return "AppLovin";
  }
  return "Unknown";
}

void AdsNetwork::post_result(AdResultCallback done, AdShowResult result) {
  if (!ads_ || !done) return;
  ads_->post(id_, [done = std::move(done), result] { done(result); });
}

void AdsNetwork::post_event(std::string text) {
  if (ads_) ads_->post_event(id_, std::move(text));
}

std::string AdCall::text() const { return std::string(ad_network_name(network)) + "." + call + "(" + placement + ")"; }

Ads::Ads(World& world) : Service(world) {
  // Input and the UI handle their part of a frame first: a click on an overlay's button and
  // this frame's back key are known when begin_frame runs here.
  world.service<UiService>();
  for (int i = 0; i < kAdNetworkCount; ++i) {
    auto id = static_cast<AdNetworkId>(i);
    std::unique_ptr<AdsNetwork> n = factory() ? factory()(id) : nullptr;
    install(id, n ? std::move(n) : std::make_unique<DesktopAdsNetwork>());
  }
}

Ads::~Ads() = default;

Ads& Ads::get() { return World::get().service<Ads>(); }

void Ads::set_network_factory(NetworkFactory f) { factory() = std::move(f); }

void Ads::install(AdNetworkId id, std::unique_ptr<AdsNetwork> network) {
  if (!network) network = std::make_unique<DesktopAdsNetwork>();
  std::unique_ptr<AdsNetwork>& slot = networks_[index_of(id)];
  AdsNetwork* old = slot.get();
  std::erase_if(pending_, [old](const Pending& p) { return old && p.network == old; });
  network->id_ = id;
  network->ads_ = this;
  slot = std::move(network);
}

AdsNetwork& Ads::network(AdNetworkId id) { return *networks_[index_of(id)]; }

template <class R, class F>
R Ads::guarded(AdNetworkId id, const char* call, std::string_view placement, R fallback, F&& body) {
  calls_.push_back({id, call, std::string(placement)});
  try {
    return body(network(id));
  } catch (const std::exception& e) {
    log_error(std::string("Ad call ") + ad_network_name(id) + "." + call + " failed: " + e.what());
  } catch (...) {
    log_error(std::string("Ad call ") + ad_network_name(id) + "." + call + " failed");
  }
  return fallback;
}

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

void Ads::post(AdNetworkId from, std::function<void()> delivery) {
  pending_.push_back({from, networks_[index_of(from)].get(), std::move(delivery)});
}

void Ads::post_event(AdNetworkId from, std::string text) {
  post(from, [this, from, text = std::move(text)] {
    if (const AdEventListener& l = listeners_[index_of(from)]) {
      AdEventListener copy = l;  // the listener may replace itself
      copy(text);
    }
  });
}

void Ads::deliver() {
  // Deliveries may post more; those wait for the next frame.
  std::vector<Pending> now;
  now.swap(pending_);
  for (Pending& p : now) {
    try {
      p.delivery();
    } catch (const std::exception& e) {
      log_error(std::string("Ad result of ") + ad_network_name(p.from) + " failed in its handler: " + e.what());
    } catch (...) {
      log_error(std::string("Ad result of ") + ad_network_name(p.from) + " failed in its handler");
    }
  }
}

void Ads::begin_frame() {
  if (showing() && Input::back_pressed()) {
    for (auto& n : networks_)
      if (n->showing() && n->back_pressed()) {
        Input::consume_back();
        break;
      }
  }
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
