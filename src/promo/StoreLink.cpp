/*
 * Opens an app's store page from its id. action makes the callback for a button; when run, it
 * calls open, which gets the address from url_for and passes it to the App service. host is read
 * at each press, so a change also reaches actions made earlier.
 */
#include "promo/StoreLink.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

#ifndef HE_PROMO_STORE_HOST
#define HE_PROMO_STORE_HOST ""
#endif

namespace promo {

std::string StoreLink::host = HE_PROMO_STORE_HOST;
HE_STATICS_RESET({ StoreLink::host = HE_PROMO_STORE_HOST; });

std::string StoreLink::percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that bytes from 0x80 up shift to an index of 0 to 15: 0xC3 becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StoreLink::url_for(std::string_view id) {
  // An empty result tells open that there is no page to go to.
  if (host.empty()) return {};
  return "https://" + host + "/store/apps/details?id=" + percent_encode(id);
}

void StoreLink::open(std::string_view id, std::string_view log_prefix) {
  std::string url = url_for(id);
  if (url.empty()) {
    engine::log_info(std::string(log_prefix) + ": no store host set, not opening the store page of " +
                     percent_encode(id));
    return;
  }
  engine::World::get().service<engine::App>().open_url(url);
}

std::function<void()> StoreLink::action(std::string id, std::string log_prefix) {
  // The callback owns both texts, so it does not depend on the descriptor it was made from.
  return [id = std::move(id), log_prefix = std::move(log_prefix)] { open(id, log_prefix); };
}

}  // namespace promo
