/*
 * Drives the video store: BtnClick handles the buttons that are told apart by name, while the
 * numbered offer requests end in CountOfferVideo. That method saves the raised count, pays when
 * the target is reached and refreshes the labels. Offers are numbered from 1 but the lists and
 * labels are indexed from 0, hence the conversions by one. Opening the store stops game time and
 * btnCancel starts it again, so the two belong together.
 */
#include "menus/WatchVideoStore.h"

#include "ads/RewardedVideo.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menus/CoinSum.h"
#include "menus/Data.h"
#include "state/Data1.h"
#include "state/Preferences.h"

namespace {
// Ignores a position outside the list, so a scene may hold fewer labels than there are offers.
void SetText(const std::vector<engine::Ref<engine::Text>>& labels, int k, std::string text) {
  if (k < 0 || k >= static_cast<int>(labels.size())) return;
  if (engine::Text* t = labels[static_cast<size_t>(k)].get()) t->text = std::move(text);
}
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->set_active(on);
}
// Shared by both request paths, so videos from the named buttons and from the offers get the same
// fallback.
const RewardedVideoOptions kStoreVideo{.fallbackToRewardedInterstitial = true, .rewardAfterLog = false};
}  // namespace

int WatchVideoStore::OfferCount(int offer) {
  const Data1& d = Data1::Instance();
  switch (offer) {
    case 1: return d.GetWatchVideo1();
    case 2: return d.GetWatchVideo2();
    case 3: return d.GetWatchVideo3();
    case 4: return d.GetWatchVideo4();
    default: return 0;
  }
}

void WatchVideoStore::SetOfferCount(int offer, int value) {
  Data1& d = Data1::Instance();
  switch (offer) {
    case 1: d.SetWatchVideo1(value); break;
    case 2: d.SetWatchVideo2(value); break;
    case 3: d.SetWatchVideo3(value); break;
    case 4: d.SetWatchVideo4(value); break;
    // Leaves before the flush, since an unknown offer has written nothing.
    default: return;
  }
  engine::World::get().service<engine::SettingsStore>().flush();
}

void WatchVideoStore::start() {
  for (int k = 0; k < 3; ++k) SetText(watchvideoCount, k, std::to_string(OfferCount(k + 1)));
  SetText(money, std::to_string(Preferences::Instance().Coins()));
  // Bounded by the list as well as by 3: a scene with only two targets fills two labels.
  for (int k = 0; k < 3 && k < static_cast<int>(numberOfvideo.size()); ++k)
    SetText(TotalWatchVideoText, k, std::to_string(numberOfvideo[static_cast<size_t>(k)]));
}

void WatchVideoStore::update() { SetText(money, std::to_string(Preferences::Instance().Coins())); }

void WatchVideoStore::on_disable() { Show(erroPanel, false); }

void WatchVideoStore::BtnClick(const std::string& name) {
  if (name == "BtnWatchVideoPannel") {
    engine::Time::set_time_scale(0.0f);
    Show(videoStore, true);
    SetText(money, std::to_string(Data1::Instance().GetCoins()));
  } else if (name == "watc0" || name == "watc1" || name == "watc2" || name == "watc3" || name == "watc4") {
    // The five names share one request, whose finish goes to Data::RewardedAdWatched rather than
    // to an offer's count.
    if (world().service<engine::Network>().reachable()) {
      ShowRewardedAd();
    } else {
      Show(erroPanel, true);
      start_routine(HideErrorLater());
    }
  } else if (name == "btnCancel") {
    engine::Time::set_time_scale(1.0f);
    Show(videoStore, false);
  } else if (name == "btnErrorOk") {
    Show(erroPanel, false);
  }
}

engine::Routine WatchVideoStore::HideErrorLater() {
  co_await engine::wait_seconds(kErrorSeconds);
  Show(erroPanel, false);
}

void WatchVideoStore::ShowRewardedAd() {
  RewardedVideo::Request(*this, [] { Data::RewardedAdWatched(); }, kStoreVideo);
}

void WatchVideoStore::RequestOffer(int offer) {
  // `offer` is captured by value because the callback can run after this call has returned.
  RewardedVideo::Request(*this, [this, offer] { CountOfferVideo(offer); }, kStoreVideo);
}

void WatchVideoStore::ShowRewardedAd1() { RequestOffer(1); }
void WatchVideoStore::ShowRewardedAd2() { RequestOffer(2); }
void WatchVideoStore::ShowRewardedAd3() { RequestOffer(3); }
void WatchVideoStore::ShowRewardedAd4() { RequestOffer(4); }

void WatchVideoStore::Watch1Success() { CountOfferVideo(1); }
void WatchVideoStore::Watch2Success() { CountOfferVideo(2); }
void WatchVideoStore::Watch3Success() { CountOfferVideo(3); }
void WatchVideoStore::Watch4Success() { CountOfferVideo(4); }

// Expects an offer from 1 to 4. With the default target of 3, offer 1 stores 1 and then 2; the
// third video stores 3, adds kOfferCoins[0] = 1000 and stores 0.
void WatchVideoStore::CountOfferVideo(int offer) {
  const size_t k = static_cast<size_t>(offer - 1);
  int count = OfferCount(offer) + 1;
  // Saved before the target is tested, so a count still short of its target is kept too.
  SetOfferCount(offer, count);
  if (k < numberOfvideo.size() && count == numberOfvideo[k]) {
    // kOfferCoins has three entries, so offer 4 must take the other branch; it pays reward[3], or
    // 0 when that list has fewer than four entries.
    if (offer <= 3) {
      Preferences& p = Preferences::Instance();
      p.Coins(coin_sum::Add(p.Coins(), kOfferCoins[k]));
    } else {
      Data1& d = Data1::Instance();
      d.SetCoins(coin_sum::Add(d.GetCoins(), reward.size() > 3 ? reward[3] : 0));
    }
    // The local count is cleared along with the stored one, so the label below shows the new
    // round's 0 and not the reached target.
    count = 0;
    SetOfferCount(offer, count);
  }
  SetText(watchvideoCount, offer - 1, std::to_string(count));
  SetText(money, std::to_string(Data1::Instance().GetCoins()));
}

// Pays at once and moves no offer's count; the money label catches up in update.
void WatchVideoStore::Watch0Success() {
  Preferences& p = Preferences::Instance();
  p.Coins(coin_sum::Add(p.Coins(), kWatch0Coins));
}
