// Any text as the stored int array: reading never fails worse than an empty array with one error,
// and whatever was read writes back and reads again unchanged.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "state/Data1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World* world = [] {
    engine::log_set_console(false);
    engine::WorldOptions options;
    options.data_dir = fuzz::scratch_dir();
    return new engine::World(options);  // lives for the process: one store for every input
  }();
  auto& store = world->service<engine::SettingsStore>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  store.set_string("PurchasedItem", text);
  std::vector<int32_t> items = Data1::Instance().GetPurchaseItemList();
  if (store.get_string("PurchasedItem") != text) fuzz::fail("reading changed the stored text");
  Data1::Instance().SetPurchasedItemList(items);
  if (Data1::Instance().GetPurchaseItemList() != items) fuzz::fail("a read list does not survive a write");
  return 0;
}
