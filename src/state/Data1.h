#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// Pass-through accessors of single settings-store keys: every call reads or writes its key and
// nothing is kept in memory. Writes are not flushed here; they become durable with the next
// flush anyone makes (every Preferences save flushes).
//
// The coin accessors go through Preferences::Coins, so the two fronts share one coin total and a
// later Preferences save never writes back an older one. A plain object that lives for the run
// of the app; a world must exist while it is used.
class Data1 {
 public:
  // The single instance, created on first access.
  static Data1& Instance();

  int GetCoins() const;
  void SetCoins(int coins);

  // Videos watched toward video offers 1..4 ("GetWatchVideo1".."GetWatchVideo4", default 0).
  int GetWatchVideo1() const;
  int GetWatchVideo2() const;
  int GetWatchVideo3() const;
  int GetWatchVideo4() const;
  void SetWatchVideo1(int value);
  void SetWatchVideo2(int value);
  void SetWatchVideo3(int value);
  void SetWatchVideo4(int value);

  int GetPlayer() const;  // "Player", default 0
  void SetPlayer(int playerIndex);
  int GetGuns() const;  // "Guns", default -1 (no weapon)
  void SetGuns(int GunIndex);
  int getAmmo() const;  // "Ammo", default 0
  void SetAmmo(int ammo);
  int GetPurchasedPlayer() const;  // "purchaseItem", default 0
  void SetPurchasedPlayer(int itemId);
  int GetFirestTimeRun() const;  // "isFirstTimeRun", default 0
  void SetFirstTimeRun(int value);
  int GetToutial() const;  // "Toturial", default 0
  void SetToutial(int num);

  // "PurchasedItem": Base64 of a type byte 1 followed by each element's four bytes, least
  // significant first. Absent reads as empty; text that does not decode to such a string logs
  // one error, reads as empty and is left as stored.
  std::vector<int32_t> GetPurchaseItemList() const;
  void SetPurchasedItemList(const std::vector<int32_t>& items);

  // Deletes "coins", "Guns", "PurchasedItem" and "Ammo"; the coin total becomes 0.
  void DeleteData();

  Data1(const Data1&) = delete;
  Data1& operator=(const Data1&) = delete;

 private:
  Data1() = default;
  friend void ResetData1Statics();

  static std::unique_ptr<Data1> instance;
};
