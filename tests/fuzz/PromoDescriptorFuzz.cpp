// Any bytes as a downloaded promotion descriptor: parsing refuses or gives a list whose count
// matches its entries, and writing those fields back as a descriptor parses to the same fields
// (so the cache file the game writes reads back as what it showed). Every JSON value of the
// input also goes through the entry reader on its own, which must never throw.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "promo/DescriptorParser.h"

namespace {

using promo::AppItem;
using promo::DescriptorParser;

nlohmann::json to_json(const DescriptorParser::Fields& f) {
  nlohmann::json list = nlohmann::json::array();
  for (const AppItem& item : f.Items) {
    nlohmann::json node = nlohmann::json::object();
    if (item.AppTitle) node["AppTitle"] = *item.AppTitle;
    if (item.IconUrl) node["IconUrl"] = *item.IconUrl;
    if (item.Id) node["Id"] = *item.Id;
    list.push_back(std::move(node));
  }
  return {{promo::KEY_VERSION, f.Version}, {std::string(promo::KEY_APPLIST) + promo::KEY_ANDROID, std::move(list)}};
}

bool same(const AppItem& a, const AppItem& b) { return a.AppTitle == b.AppTitle && a.IconUrl == b.IconUrl && a.Id == b.Id; }

// Reads every value of a parsed document as an entry, walking with an explicit stack so that a
// deeply nested input cannot overflow the harness's own stack.
void read_every_value(const nlohmann::json& root) {
  std::vector<const nlohmann::json*> todo{&root};
  while (!todo.empty()) {
    const nlohmann::json* node = todo.back();
    todo.pop_back();
    AppItem item = DescriptorParser::parseItem(*node);
    if (!node->is_object() && (item.AppTitle || item.IconUrl || item.Id)) fuzz::fail("a field read from a non-object");
    (void)DescriptorParser::version_of(*node);
    if (node->is_structured())
      for (const nlohmann::json& child : *node) todo.push_back(&child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<DescriptorParser::Fields> f = DescriptorParser::parseResponse(text, "Fuzz");

  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_discarded()) read_every_value(doc);

  if (!f) return 0;
  if (f->AppsCount < 0 || static_cast<size_t>(f->AppsCount) != f->Items.size()) fuzz::fail("a count that is not the list's");
  if (f->AppsCount > promo::kMaxApps) fuzz::fail("more entries taken than a descriptor may give");
  std::string written;
  try {
    written = to_json(*f).dump();
  } catch (const nlohmann::json::exception&) {
    fuzz::fail("a parsed field cannot be written back");  // e.g. text that is not UTF-8
  }
  std::optional<DescriptorParser::Fields> again = DescriptorParser::parseResponse(written, "Fuzz");
  if (!again) fuzz::fail("the fields written back do not parse");
  if (again->Version != f->Version) fuzz::fail("the version changed on the way back");
  if (again->AppsCount != f->AppsCount) fuzz::fail("the count changed on the way back");
  for (size_t i = 0; i < f->Items.size(); ++i)
    if (!same(again->Items[i], f->Items[i])) fuzz::fail("an entry changed on the way back");
  return 0;
}
