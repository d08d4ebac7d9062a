#pragma once
// Reading a promotion descriptor:
//   { "Version": 3, "AppsList-Android": [ { "AppTitle": ..., "IconUrl": ..., "Id": ... }, ... ] }
// "Version" is a JSON integer or a text of an optional sign and digits, within 32 bits; anything
// else (3.5, "3.5", null, a missing key) reads as 0. A missing list is empty. App fields keep
// texts as they are and numbers and booleans as their JSON text; other values are absent, and an
// element that is no object gives an entry with every field absent. Text that is not a JSON
// object, or a list that is not an array, logs "<prefix>: Json parse error" and gives nothing.
// Only the first kMaxApps entries of a longer list are taken (the count is theirs); the rest are
// left out with one line "<prefix>: the descriptor lists N apps: only the first 100 are taken".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "promo/AppItem.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/MoreAppsDescriptor.h"

namespace promo {

inline constexpr const char* KEY_VERSION = "Version";
inline constexpr const char* KEY_APPLIST = "AppsList";
inline constexpr const char* KEY_ANDROID = "-Android";
inline constexpr const char* KEY_IOS = "-iOS";  // the other platform's list: never read
inline constexpr int32_t kMaxApps = 100;          // entries taken from one descriptor

class DescriptorParser {
 public:
  // The fields common to both descriptor records.
  struct Fields {
    int32_t AppsCount = 0;
    int32_t Version = 0;
    std::vector<AppItem> Items;
  };

  static std::optional<Fields> parseResponse(std::string_view text, std::string_view log_prefix);
  static AppItem parseItem(const nlohmann::json& node);
  // The "Version" rule above, for one JSON value.
  static int32_t version_of(const nlohmann::json& value);

  template <class Descriptor>
  static std::optional<Descriptor> parse(std::string_view text, std::string_view log_prefix) {
    std::optional<Fields> f = parseResponse(text, log_prefix);
    if (!f) return std::nullopt;
    Descriptor d;
    d.AppsCount = f->AppsCount;
    d.Version = f->Version;
    d.Items = std::move(f->Items);
    return d;
  }
};

}  // namespace promo
