/*
 * Runs the coin store: a pack button requests a rewarded video, and its callback counts the video
 * in Preferences and pays the pack's coins once the target is met. The handlers leave the labels
 * alone, because update rewrites them from the stored values every frame. Packs are numbered from
 * 0 inside CountPackVideo, and that number indexes both Videos and Coins.
 */
#include "menus/StoreSelection.h"

#include <string>

#include "ads/RewardedVideo.h"
#include "engine/ui/Text.h"
#include "menus/CoinSum.h"
#include "state/Data1.h"
#include "state/Preferences.h"

namespace {
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}
// Gives 0 for a position past the end, so a short Videos list shows a target of 0 instead of being
// read out of bounds; k must not be negative.
int Entry(const std::vector<int>& list, int k) { return k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : 0; }
}  // namespace

void StoreSelection::start() { SetText(coinsText, std::to_string(Data1::Instance().GetCoins())); }

void StoreSelection::update() {
  const Preferences& p = Preferences::Instance();
  SetText(pack1, std::to_string(p.FirstPack()) + "/" + std::to_string(Entry(Videos, 0)));
  SetText(pack2, std::to_string(p.SecondPack()) + "/" + std::to_string(Entry(Videos, 1)));
  SetText(pack3, std::to_string(p.ThirdPack()) + "/" + std::to_string(Entry(Videos, 2)));
  SetText(coinsText, std::to_string(Data1::Instance().GetCoins()));
}

void StoreSelection::BackBtn() {
  if (engine::GameObject* o = StorePanel.get()) o->set_active(false);
  if (engine::GameObject* o = MainMenu.get()) o->set_active(true);
}

// The press itself counts nothing; the count moves only when the callback handed over here runs.
void StoreSelection::FirstPackVideo() { RewardedVideo::Request(*this, [this] { SuccessFirstPackVideo(); }); }
void StoreSelection::SecondPackVideo() { RewardedVideo::Request(*this, [this] { SuccessSecondPackVideo(); }); }
void StoreSelection::ThirdPackVideo() { RewardedVideo::Request(*this, [this] { SuccessThirdPackVideo(); }); }
void StoreSelection::BtnRewardedVideo() { RewardedVideo::Request(*this, [this] { RewardedCoinsSuccess(); }); }

void StoreSelection::SuccessFirstPackVideo() { CountPackVideo(0); }
void StoreSelection::SuccessSecondPackVideo() { CountPackVideo(1); }
void StoreSelection::SuccessThirdPackVideo() { CountPackVideo(2); }

void StoreSelection::CountPackVideo(int pack) {
  // Both lists are checked before the count moves, so a pack without a target or a payout keeps
  // its stored count.
  if (pack >= static_cast<int>(Videos.size()) || pack >= static_cast<int>(Coins.size())) {
    engine::log_error("Coin pack " + std::to_string(pack + 1) + " has no videos or coins set");
    return;
  }
  Preferences& p = Preferences::Instance();
  auto count = [&] { return pack == 0 ? p.FirstPack() : pack == 1 ? p.SecondPack() : p.ThirdPack(); };
  auto set_count = [&](int value) {
    if (pack == 0) p.FirstPack(value);
    else if (pack == 1) p.SecondPack(value);
    else p.ThirdPack(value);
  };
  set_count(count() + 1);
  // With the default lists, pack 0 goes from 0 to 1 on the first video; the second makes it 2,
  // which equals Videos[0], so 150 coins are added and the count returns to 0.
  if (count() == Videos[static_cast<size_t>(pack)]) {
    p.Coins(coin_sum::Add(p.Coins(), Coins[static_cast<size_t>(pack)]));
    set_count(0);
  }
}

// Pays for a single video directly, without any counter.
void StoreSelection::RewardedCoinsSuccess() {
  engine::log_info("Call 3");
  Preferences& p = Preferences::Instance();
  p.Coins(coin_sum::Add(p.Coins(), kRewardedCoins));
}
