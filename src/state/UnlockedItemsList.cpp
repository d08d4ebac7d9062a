/*
 * Treats one comma-joined text as a list of indices: split cuts it, contains compares the pieces
 * as text, and append extends it without looking inside.
 */
#include "state/UnlockedItemsList.h"

namespace unlocked_items {

// Empty text gives one empty piece, not zero pieces.
std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  while (true) {
    size_t comma = list.find(',', begin);
    if (comma == std::string_view::npos) {
      pieces.emplace_back(list.substr(begin));
      return pieces;
    }
    pieces.emplace_back(list.substr(begin, comma - begin));
    begin = comma + 1;
  }
}

bool contains(std::string_view list, int index) {
  const std::string wanted = std::to_string(index);
  for (const std::string& piece : split(list))
    if (piece == wanted) return true;
  return false;
}

// An index already in the list is added again.
std::string append(std::string_view list, int index) {
  std::string out(list);
  out += ',';
  out += std::to_string(index);
  return out;
}

}  // namespace unlocked_items
