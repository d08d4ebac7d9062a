#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "state/Data1.h"
#include "support/TestWorld.h"

using engine::SettingsStore;
using testing_support::TestWorld;

TEST(Data1IntArray, StoresTheBase64OfTypeByteAndLittleEndianElements) {
  TestWorld tw;
  auto& s = tw->service<SettingsStore>();
  struct Case {
    std::vector<int32_t> items;
    const char* text;  // Base64 of the expected bytes
  };
  const Case cases[] = {
      {{1, 256}, "AQEAAAAAAQAA"},                       // 01 | 01 00 00 00 | 00 01 00 00
      {{}, "AQ=="},                                     // 01
      {{-2, INT_MAX, INT_MIN}, "Af7///////9/AAAAgA=="},  // fe ff ff ff | ff ff ff 7f | 00 00 00 80
  };
  for (const Case& c : cases) {
    Data1::Instance().SetPurchasedItemList(c.items);
    EXPECT_EQ(s.get_string("PurchasedItem"), c.text);
    EXPECT_EQ(Data1::Instance().GetPurchaseItemList(), c.items) << c.text;
  }
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST(Data1IntArray, MalformedTextReadsEmptyWithOneErrorAndStaysStored) {
  TestWorld tw;
  auto& s = tw->service<SettingsStore>();
  const std::string corrupt = "Corrupt preference file for PurchasedItem";
  struct Case {
    const char* text;
    std::string error;
  };
  const Case cases[] = {
      {"AQEAAAAA", corrupt},                                    // 6 bytes: (6 - 1) is not a multiple of 4
      {"AQEAAA==", corrupt},                                    // 4 bytes
      {"", corrupt},                                            // no bytes at all
      {"AgEAAAA=", "PurchasedItem is not a Int32 array"},       // type byte 2
      {"AAEAAAA=", "PurchasedItem is not a Int32 array"},       // type byte 0
      {"not base64!", corrupt},                                 // characters outside the alphabet
      {"AQE", corrupt},                                         // not whole groups of four
      {"AQ==AQ==", corrupt},                                    // padding inside the text
      {"A===", corrupt},                                        // too much padding
  };
  for (const Case& c : cases) {
    tw.log().clear();
    s.set_string("PurchasedItem", c.text);
    EXPECT_TRUE(Data1::Instance().GetPurchaseItemList().empty()) << c.text;
    EXPECT_EQ(tw.log().errors(), 1) << c.text;
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error, c.error), 1) << c.text;
    EXPECT_EQ(s.get_string("PurchasedItem"), c.text);
  }
}
