#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace promo {

// Store pages of promoted apps: "https://" + host + "/store/apps/details?id=" + the app's id,
// percent-encoded (unreserved characters kept, so real package ids read unchanged). The host is
// empty unless the build sets one (HE_PROMO_STORE_HOST; releases use the store's web host):
// then a press only logs.
class StoreLink {
 public:
  static std::string host;  // reset to the build's value with the other statics

  static std::string percent_encode(std::string_view text);
  // The link, or empty while no host is set.
  static std::string url_for(std::string_view id);
  // Opens the store page of `id` through the app (recorded in tests), or logs
  // "<prefix>: no store host set, not opening the store page of <id>".
  static void open(std::string_view id, std::string_view log_prefix);
  // The button action that opens the page of `id`.
  static std::function<void()> action(std::string id, std::string log_prefix);
};

}  // namespace promo
