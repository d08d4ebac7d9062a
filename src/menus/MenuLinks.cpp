/*
 * Passes links to the platform's App service and joins the store prefix to the package identifier;
 * an empty url is logged under the name in `what` and returns false before the platform is asked.
 */
#include "menus/MenuLinks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace menu_links {

bool Open(std::string_view url, std::string_view what) {
  if (url.empty()) {
    engine::log_info(std::string(what) + " is not set: nothing opened");
    return false;
  }
  return engine::World::get().service<engine::App>().open_url(url);
}

std::string OwnStorePage(std::string_view prefix) {
  return std::string(prefix) + engine::World::get().service<engine::App>().package_identifier();
}

}  // namespace menu_links
