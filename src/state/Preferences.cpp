/*
 * Holds fifteen saved values in one object that is made and loaded on first access. Each setter
 * changes its member and then has Save() write the whole set from memory. A value written to one
 * of these keys by other means is therefore overwritten by the next setter, whichever property
 * that setter changes.
 */
#include "state/Preferences.h"

#include "engine/core/Engine.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "state/FinishedGame.h"
#include "state/SavedKeys.h"

std::unique_ptr<Preferences> Preferences::_instance;

// The next Instance() call builds and loads a new object; references taken before this point are
// dangling.
void ResetPreferencesStatics() { Preferences::_instance.reset(); }

HE_STATICS_RESET({ ResetPreferencesStatics(); });

namespace {
engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }
}  // namespace

Preferences& Preferences::Instance() {
  if (!_instance) {
    // The constructor is private, so std::make_unique could not call it.
    _instance.reset(new Preferences());
    _instance->Load();
  }
  return *_instance;
}

// The defaults passed here replace the member initializers, so the two should agree. A key that
// Save() writes must also be read here, or the first save after a start would put the
// initializer's value over the saved one.
void Preferences::Load() {
  engine::SettingsStore& s = store();
  _levelSelected = s.get_int(saved_keys::kLevel, 1);
  _levelUnlock = s.get_int(saved_keys::kLevelUnlock, 1);
  _score = s.get_int(saved_keys::kScore, 0);
  _rateUs = s.get_int(saved_keys::kRateUs, 0);
  _control = s.get_int(saved_keys::kControl, 1);
  _coins = s.get_int(saved_keys::kCoins, 0);
  _unlockedItems = s.get_string(saved_keys::kUnlockedItems, "0");
  _itemselected = s.get_int(saved_keys::kItemselected, 0);
  _freeModeVideo = s.get_int(saved_keys::kFreeModeVideo, 0);
  _gamemode = s.get_int(saved_keys::kGamemode, 0);
  _1stPack = s.get_int(saved_keys::k1stPack, 0);
  _2ndPack = s.get_int(saved_keys::k2ndPack, 0);
  _3rdPack = s.get_int(saved_keys::k3rdPack, 0);
  _days = s.get_int(saved_keys::kDays, 0);
  _currentDays = s.get_int(saved_keys::kLeftdays, 0);
}

void Preferences::Save() {
  engine::SettingsStore& s = store();
  s.set_int(saved_keys::kLevel, _levelSelected);
  s.set_int(saved_keys::kLevelUnlock, _levelUnlock);
  s.set_int(saved_keys::kScore, _score);
  s.set_int(saved_keys::kRateUs, _rateUs);
  s.set_int(saved_keys::kControl, _control);
  s.set_int(saved_keys::kCoins, _coins);
  s.set_string(saved_keys::kUnlockedItems, _unlockedItems);
  s.set_int(saved_keys::kItemselected, _itemselected);
  s.set_int(saved_keys::kFreeModeVideo, _freeModeVideo);
  s.set_int(saved_keys::kGamemode, _gamemode);
  s.set_int(saved_keys::k1stPack, _1stPack);
  s.set_int(saved_keys::k2ndPack, _2ndPack);
  s.set_int(saved_keys::k3rdPack, _3rdPack);
  s.set_int(saved_keys::kDays, _days);
  s.set_int(saved_keys::kLeftdays, _currentDays);
  // One flush after the last write makes the whole set durable together.
  s.flush();
}

void Preferences::Level(int value) { _levelSelected = value; Save(); }
void Preferences::LevelUnlock(int value) { _levelUnlock = value; Save(); }
void Preferences::Score(int value) { _score = value; Save(); }
void Preferences::Coins(int value) { _coins = value; Save(); }
void Preferences::RateUs(int value) { _rateUs = value; Save(); }
// Taken by value and moved, so a temporary string is not copied again.
void Preferences::UnlockedItems(std::string value) { _unlockedItems = std::move(value); Save(); }
void Preferences::Itemselected(int value) { _itemselected = value; Save(); }
void Preferences::FreeModeVideo(int value) { _freeModeVideo = value; Save(); }
void Preferences::GameMode(int value) { _gamemode = value; Save(); }
// New nights are a new game's (or a running game's capture): a finished game's mark goes.
void Preferences::Days(int value) {
  _days = value;
  // Clear() does not flush, so it runs before Save(), whose flush then covers both the new nights
  // and the removed mark.
  FinishedGame::Clear();
  Save();
}
void Preferences::CurrentDays(int value) {
  _currentDays = value;
  // The same order as in Days(), so either setter alone is enough to end the mark.
  FinishedGame::Clear();
  Save();
}
void Preferences::FirstPack(int value) { _1stPack = value; Save(); }
void Preferences::SecondPack(int value) { _2ndPack = value; Save(); }
void Preferences::ThirdPack(int value) { _3rdPack = value; Save(); }
void Preferences::Control(int value) { _control = value; Save(); }

void Preferences::Reset() {
  engine::SettingsStore& s = store();
  // Also takes what other classes keep in this store, such as the control options and the
  // finished-game mark.
  s.remove_all();
  s.flush();
  // Without this the old values would stay in memory and the next setter would write them all
  // back.
  Load();
}

bool Preferences::CheckInternetConnectivity() const {
  return engine::World::get().service<engine::Network>().reachable();
}
