#pragma once
// Every key of the settings store that the game uses, with its type and the default a read
// passes. Keys are case-sensitive; the odd spellings ("Toturial", "leftdays") are the saved
// names and must stay as they are, or existing saves are lost.
namespace saved_keys {

// Fronted by Preferences (loaded once, every write saves all fifteen and flushes).
inline constexpr const char* kLevel = "level";                  // int, 1: chosen level number
inline constexpr const char* kLevelUnlock = "levelUnlock";      // int, 1: levels 1..N are open
inline constexpr const char* kScore = "score";                  // int, 0
inline constexpr const char* kCoins = "coins";                  // int, 0: the coin total
inline constexpr const char* kRateUs = "rateUs";                // int, 0: 1 = sent to rate the game
inline constexpr const char* kControl = "control";              // int, 1: control scheme
inline constexpr const char* kUnlockedItems = "unlockedItems";  // text, "0": unlocked-characters list
inline constexpr const char* kItemselected = "itemselected";    // int, 0: chosen character index
inline constexpr const char* kFreeModeVideo = "freeModeVideo";  // int, 0: 1 = free-mode video watched
inline constexpr const char* kGamemode = "gamemode";            // int, 0: 1 free mode, 2 challenge mode
inline constexpr const char* kDays = "days";                    // int, 0: captures still survivable
inline constexpr const char* kLeftdays = "leftdays";            // int, 0: index of the current day
inline constexpr const char* k1stPack = "1stPack";              // int, 0: videos toward coin pack 1
inline constexpr const char* k2ndPack = "2ndPack";              // int, 0: ... coin pack 2
inline constexpr const char* k3rdPack = "3rdPack";              // int, 0: ... coin pack 3

// Read and written directly by the components that own them.
inline constexpr const char* kCurrentMode = "CurrentMode";              // int, 0: mode 0..4
inline constexpr const char* kCharacterSelected = "CharacterSelected";  // int: 0 both, 1 Orvella, 2 Thadrek
inline constexpr const char* kPrivacyPanel = "PrivacyPanel";            // int, 0: 1 = privacy policy accepted
inline constexpr const char* kPP_Panel = "PP_Panel";                    // int: 1 = accepted on the main menu
inline constexpr const char* kAdsShow = "AdsShow";                      // int: 1 = end-of-game ads ran
inline constexpr const char* kA = "a";                                  // text: last rewarded-ad event

// Fronted by Data1 (read or written on every call, not flushed by Data1).
inline constexpr const char* kGetWatchVideo1 = "GetWatchVideo1";  // int, 0: videos toward offer 1
inline constexpr const char* kGetWatchVideo2 = "GetWatchVideo2";  // int, 0
inline constexpr const char* kGetWatchVideo3 = "GetWatchVideo3";  // int, 0
inline constexpr const char* kGetWatchVideo4 = "GetWatchVideo4";  // int, 0
inline constexpr const char* kPlayer = "Player";                  // int, 0
inline constexpr const char* kGuns = "Guns";                      // int, -1: no weapon
inline constexpr const char* kAmmo = "Ammo";                      // int, 0
inline constexpr const char* kPurchaseItem = "purchaseItem";      // int, 0
inline constexpr const char* kPurchasedItem = "PurchasedItem";    // text: int-array encoding, empty
inline constexpr const char* kIsFirstTimeRun = "isFirstTimeRun";  // int, 0
inline constexpr const char* kToturial = "Toturial";              // int, 0

// Keys of our own, beside the game's (ControlSettings.h lists the control and comfort ones).
// Fronted by FinishedGame.
inline constexpr const char* kGameFinished = "game.finished";  // int, absent: 1 = the saved nights are a finished game's

}  // namespace saved_keys
