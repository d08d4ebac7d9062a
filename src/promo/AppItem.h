#pragma once
#include <optional>
#include <string>

namespace promo {

// One promoted app of a descriptor. A field is absent when its key is missing (or holds
// something that is neither text, a number nor a boolean).
struct AppItem {
  std::optional<std::string> AppTitle;
  std::optional<std::string> IconUrl;
  std::optional<std::string> Id;
};

}  // namespace promo
