/*
 * Reads or writes one settings-store key per call, so nothing here can go stale. Coins are the
 * exception: they go through Preferences, whose next save would overwrite a value written straight
 * to the store. The purchased item list is the one value with a format of its own: it is packed
 * into bytes, turned into Base64 text for storing, and checked step by step on the way back.
 */
#include "state/Data1.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

// The object has no data members, so dropping it in the statics reset loses nothing; the next
// Instance() call makes a new one.
std::unique_ptr<Data1> Data1::instance;

void ResetData1Statics() { Data1::instance.reset(); }

HE_STATICS_RESET({ ResetData1Statics(); });

namespace {

constexpr uint8_t kInt32ArrayType = 1;

// Asked from the current world on each call and not kept in a static, so no reference outlives the
// world it came from.
engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64_encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 5 bytes give (5 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for an input of fewer than two
  // bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indices from the top. Bytes 1, 7, 0 give 0,
    // 16, 28, 0, which is "AQcA".
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    // One byte left fills the first character and two bits of the second; the other bits are zero.
    // A lone byte 1 gives "AQ==".
    uint32_t v = uint32_t(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// The inverse of kAlphabet. "=" also yields -1, which is how padding in a wrong place gets
// rejected by the decoder.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict decode: whole groups of four, alphabet characters only, "=" only as the last one or two.
// False on anything else.
bool base64_decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  // Empty text passes this test and decodes to no bytes with a true result, so the caller has to
  // check for emptiness itself.
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    // Only the final group may be padded. In an earlier group pad stays 0, so a "=" there goes
    // through base64_value and fails.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    // Zero-filled, so that padded positions add no bits to the group below.
    std::array<int, 4> v{};
    for (int k = 0; k < 4 - pad; ++k) {
      v[k] = base64_value(text[i + k]);
      if (v[k] < 0) return false;
    }
    uint32_t group = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out.push_back(uint8_t(group >> 16));
    if (pad < 2) out.push_back(uint8_t(group >> 8));
    if (pad < 1) out.push_back(uint8_t(group));
  }
  return true;
}

}  // namespace

Data1& Data1::Instance() {
  if (!instance) instance.reset(new Data1());
  return *instance;
}

int Data1::GetCoins() const { return Preferences::Instance().Coins(); }
void Data1::SetCoins(int coins) { Preferences::Instance().Coins(coins); }

int Data1::GetWatchVideo1() const { return store().get_int(saved_keys::kGetWatchVideo1, 0); }
int Data1::GetWatchVideo2() const { return store().get_int(saved_keys::kGetWatchVideo2, 0); }
int Data1::GetWatchVideo3() const { return store().get_int(saved_keys::kGetWatchVideo3, 0); }
int Data1::GetWatchVideo4() const { return store().get_int(saved_keys::kGetWatchVideo4, 0); }
void Data1::SetWatchVideo1(int value) { store().set_int(saved_keys::kGetWatchVideo1, value); }
void Data1::SetWatchVideo2(int value) { store().set_int(saved_keys::kGetWatchVideo2, value); }
void Data1::SetWatchVideo3(int value) { store().set_int(saved_keys::kGetWatchVideo3, value); }
void Data1::SetWatchVideo4(int value) { store().set_int(saved_keys::kGetWatchVideo4, value); }

int Data1::GetPlayer() const { return store().get_int(saved_keys::kPlayer, 0); }
void Data1::SetPlayer(int playerIndex) { store().set_int(saved_keys::kPlayer, playerIndex); }
int Data1::GetGuns() const { return store().get_int(saved_keys::kGuns, -1); }
void Data1::SetGuns(int GunIndex) { store().set_int(saved_keys::kGuns, GunIndex); }
int Data1::getAmmo() const { return store().get_int(saved_keys::kAmmo, 0); }
void Data1::SetAmmo(int ammo) { store().set_int(saved_keys::kAmmo, ammo); }
int Data1::GetPurchasedPlayer() const { return store().get_int(saved_keys::kPurchaseItem, 0); }
void Data1::SetPurchasedPlayer(int itemId) { store().set_int(saved_keys::kPurchaseItem, itemId); }
int Data1::GetFirestTimeRun() const { return store().get_int(saved_keys::kIsFirstTimeRun, 0); }
void Data1::SetFirstTimeRun(int value) { store().set_int(saved_keys::kIsFirstTimeRun, value); }
int Data1::GetToutial() const { return store().get_int(saved_keys::kToturial, 0); }
void Data1::SetToutial(int num) { store().set_int(saved_keys::kToturial, num); }

std::vector<int32_t> Data1::GetPurchaseItemList() const {
  engine::SettingsStore& s = store();
  const std::string key = saved_keys::kPurchasedItem;
  // A list that was never saved is a normal state, so it returns before the checks that log an
  // error.
  if (!s.has(key)) return {};
  std::vector<uint8_t> bytes;
  // Text that is not Base64 is as damaged as a wrong length: both are a corrupt entry.
  if (!base64_decode(s.get_string(key), bytes) || bytes.empty() || (bytes.size() - 1) % 4 != 0) {
    engine::log_error("Corrupt preference file for " + key);
    return {};
  }
  if (bytes[0] != kInt32ArrayType) {
    engine::log_error(key + " is not a " + "Int32" + " array");
    return {};
  }
  // The length check above leaves only sizes of 1 + 4n, so the division is exact: 1 byte gives no
  // items, 9 bytes give two.
  std::vector<int32_t> items((bytes.size() - 1) / 4);
  for (size_t k = 0; k < items.size(); ++k) {
    const uint8_t* b = &bytes[1 + 4 * k];
    // Each byte is widened to unsigned before the shift, since a high byte of 128 or more would
    // otherwise shift into the sign bit of an int.
    uint32_t v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    items[k] = static_cast<int32_t>(v);
  }
  return items;
}

// The list {7} becomes bytes 1, 7, 0, 0, 0 and is stored as "AQcAAAA=". An empty list still writes
// its type byte, "AQ==", and reads back as empty without an error.
void Data1::SetPurchasedItemList(const std::vector<int32_t>& items) {
  std::vector<uint8_t> bytes;
  bytes.reserve(1 + 4 * items.size());
  bytes.push_back(kInt32ArrayType);
  for (int32_t item : items) {
    uint32_t v = static_cast<uint32_t>(item);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(v >> shift));
  }
  store().set_string(saved_keys::kPurchasedItem, base64_encode(bytes));
}

// The final Coins(0) saves all of Preferences, so the coins key is written back as 0, and the
// flush in that save also covers the removals made here.
void Data1::DeleteData() {
  engine::SettingsStore& s = store();
  s.remove(saved_keys::kCoins);
  s.remove(saved_keys::kGuns);
  s.remove(saved_keys::kPurchasedItem);
  s.remove(saved_keys::kAmmo);
  // The coin total lives in Preferences too; clear it there so no later save restores it.
  Preferences::Instance().Coins(0);
}
