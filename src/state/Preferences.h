#pragma once
#include <memory>
#include <string>

// The player's saved progress and choices: fifteen values of the settings store kept in memory.
// The first call of Instance() loads them; from then on the values in memory are the truth for
// their keys. Every property write saves all fifteen keys and flushes the store, so callers
// change one property per user action or game event, never per frame.
//
// Properties are read as `Coins()` and written as `Coins(value)`. A plain object, not a scene
// component: it lives for the whole run of the app (the statics reset of tests drops it).
// The settings store is the current world's; a world must exist while Preferences is used.
class Preferences {
 public:
  // The single instance; the first access creates it and loads every value.
  static Preferences& Instance();

  int Level() const { return _levelSelected; }  // "level", default 1
  void Level(int value);
  int LevelUnlock() const { return _levelUnlock; }  // "levelUnlock": levels 1..N are open, default 1
  void LevelUnlock(int value);
  int Score() const { return _score; }  // "score", default 0
  void Score(int value);
  int Coins() const { return _coins; }  // "coins", default 0; the one coin total (Data1 uses it too)
  void Coins(int value);
  int RateUs() const { return _rateUs; }  // "rateUs": 1 once the player was sent to rate, default 0
  void RateUs(int value);
  // "unlockedItems": the unlocked-characters list (see UnlockedItemsList.h), default "0".
  const std::string& UnlockedItems() const { return _unlockedItems; }
  void UnlockedItems(std::string value);
  int Itemselected() const { return _itemselected; }  // "itemselected": chosen character, default 0
  void Itemselected(int value);
  int FreeModeVideo() const { return _freeModeVideo; }  // "freeModeVideo": 1 once watched, default 0
  void FreeModeVideo(int value);
  int GameMode() const { return _gamemode; }  // "gamemode": 1 free, 2 challenge, default 0
  void GameMode(int value);
  // The nights. Writing either also clears FinishedGame's mark: new nights are a new game's.
  int Days() const { return _days; }  // "days": captures still survivable, default 0
  void Days(int value);
  int CurrentDays() const { return _currentDays; }  // "leftdays": index of the current day, default 0
  void CurrentDays(int value);
  int FirstPack() const { return _1stPack; }  // "1stPack": videos toward coin pack 1, default 0
  void FirstPack(int value);
  int SecondPack() const { return _2ndPack; }  // "2ndPack", default 0
  void SecondPack(int value);
  int ThirdPack() const { return _3rdPack; }  // "3rdPack", default 0
  void ThirdPack(int value);
  int Control() const { return _control; }  // "control": control scheme, default 1
  void Control(int value);

  // Deletes every key of the settings store (not only these fifteen), flushes, and loads again,
  // so every property returns its default.
  void Reset();

  // True when the platform reports any network reachability. Sends nothing.
  bool CheckInternetConnectivity() const;

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

 private:
  Preferences() = default;
  void Load();
  void Save();
  friend void ResetPreferencesStatics();

  static std::unique_ptr<Preferences> _instance;

  int _levelSelected = 1;
  int _levelUnlock = 1;
  int _score = 0;
  int _coins = 0;
  int _rateUs = 0;
  std::string _unlockedItems = "0";
  int _itemselected = 0;
  int _freeModeVideo = 0;
  int _gamemode = 0;
  int _days = 0;
  int _currentDays = 0;
  int _1stPack = 0;
  int _2ndPack = 0;
  int _3rdPack = 0;
  int _control = 1;
};
