#pragma once
// Opening the game's own links from the menus.
#include <string>
#include <string_view>

namespace menu_links {

// Opens `url` through the platform. An empty link (a page that is not configured) or one the
// platform refuses writes one log line and opens nothing. Returns whether it was opened.
bool Open(std::string_view url, std::string_view what);

// The game's own store page: `prefix` + the app's package identifier.
std::string OwnStorePage(std::string_view prefix);

}  // namespace menu_links
