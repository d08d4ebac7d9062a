#pragma once
#include <string>
#include <string_view>
#include <vector>

// The unlocked-characters list saved under "unlockedItems": decimal character indices joined by
// commas, no spaces, oldest first ("0,3,1"). Character 0 is open from the first run ("0").
namespace unlocked_items {

// The pieces between commas, in order (empty pieces kept).
std::vector<std::string> split(std::string_view list);
// True when some piece equals the decimal text of `index` exactly ("03" does not match 3).
bool contains(std::string_view list, int index);
// The list with "," and the decimal text of `index` appended. Nothing is ever removed.
std::string append(std::string_view list, int index);

}  // namespace unlocked_items
