/*
 * Build2dBarcodeCommand sends the opposite of the list index as the last byte: index 0 gives 01,
 * index 1 gives 00.
 */
#include "settings/barcode_2d_command.h"

#include <gtest/gtest.h>

namespace kelvad {
namespace {

TEST(Barcode2dCommand, SendsTheOppositeOfTheListIndex) {
    auto enable = Build2dBarcodeCommand({0});
    auto disable = Build2dBarcodeCommand({1});
    ASSERT_TRUE(enable.ok() && disable.ok());
    EXPECT_EQ(ToHex(*enable), "1F 42 01");
    EXPECT_EQ(ToHex(*disable), "1F 42 00");
}

}  // namespace
}  // namespace kelvad
