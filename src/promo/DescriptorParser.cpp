/*
 * Turns descriptor text into one Fields record, or into nothing when the text cannot be used.
 * parseResponse drives the work: it parses without exceptions, reads the version through
 * version_of and hands each list entry to parseItem, which reads its fields through text_of. A bad
 * version or field costs only itself, while a bad root or list rejects the whole descriptor.
 * Nothing is kept between calls.
 */
#include "promo/DescriptorParser.h"

#include <algorithm>
#include <climits>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace promo {

namespace {

std::optional<std::string> text_of(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

// A text of an optional sign and 1..n digits, within 32 bits.
std::optional<int32_t> parse_int32(const std::string& s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // The bound is one past INT32_MAX so that "-2147483648" can still be negated into range;
    // "2147483648" passes here and fails the check after the sign. Stopping at once also keeps a
    // long run of digits from overflowing v.
    if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t DescriptorParser::version_of(const nlohmann::json& value) {
  // Must come before the signed test, because is_number_integer is true for unsigned values too:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check, whereas here it
  // gives 0.
  if (value.is_number_unsigned()) {
    auto v = value.get<uint64_t>();
    return v <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int32_t>(v) : 0;
  }
  if (value.is_number_integer()) {
    auto v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
  }
  if (value.is_string()) return parse_int32(value.get<std::string>()).value_or(0);
  return 0;
}

AppItem DescriptorParser::parseItem(const nlohmann::json& node) {
  AppItem item;
  if (!node.is_object()) return item;
  item.AppTitle = text_of(node, "AppTitle");
  item.IconUrl = text_of(node, "IconUrl");
  item.Id = text_of(node, "Id");
  return item;
}

std::optional<DescriptorParser::Fields> DescriptorParser::parseResponse(std::string_view text,
                                                                        std::string_view log_prefix) {
  Fields d;
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  bool ok = !root.is_discarded() && root.is_object();
  if (ok) {
    if (auto v = root.find(KEY_VERSION); v != root.end()) d.Version = version_of(*v);
    auto list = root.find(std::string(KEY_APPLIST) + KEY_ANDROID);
    if (list != root.end()) {
      if (!list->is_array() || list->size() > static_cast<size_t>(INT32_MAX)) {
        ok = false;
      } else {
        size_t taken = std::min(list->size(), static_cast<size_t>(kMaxApps));
        if (taken < list->size())
          engine::log_error(std::string(log_prefix) + ": the descriptor lists " + std::to_string(list->size()) +
                            " apps: only the first " + std::to_string(kMaxApps) + " are taken");
        d.AppsCount = static_cast<int32_t>(taken);
        d.Items.reserve(taken);
        // An unusable element still takes its slot, so AppsCount equals Items.size() and a
        // position in Items is the position in the list.
        for (size_t i = 0; i < taken; ++i) d.Items.push_back(parseItem((*list)[i]));
      }
    }
  }
  if (!ok) {
    engine::log_error(std::string(log_prefix) + ": Json parse error");
    return std::nullopt;
  }
  return d;
}

}  // namespace promo
