/*
 * Table tests for two pure functions. PortListEntries keeps only serial and parallel device names,
 * sorts them and ends the list with a single Ethernet entry. IsSupportedPrinter compares vendor
 * and product IDs without regard to case but otherwise exactly.
 */
#include <gtest/gtest.h>

#include "devices/device_enumeration.h"

namespace kelvad {
namespace {

using Names = std::vector<std::string>;

TEST(PortListEntries, KeepsSerialAndParallelPortsSortedWithEthernet) {
    struct Case {
        const char* what;
        Names ports;
        Names entries;
    };
    const Case cases[] = {
        {"nothing found", {}, {"Ethernet"}},
        {"mixed machine",
         {"/dev/ttyUSB1", "/dev/ttyS0", "/dev/lp0", "/dev/ttyACM0", "/dev/ttyS1:", "/dev/ttyUSB0"},
         {"/dev/lp0", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS1:", "/dev/ttyUSB0", "/dev/ttyUSB1", "Ethernet"}},
        // What is no serial or parallel port is left out: the USB printer's
        // node, other ttys, bare prefixes, and a second "Ethernet".
        {"not ports",
         {"/dev/usb/lp0", "/dev/ttyprintk", "/dev/tty5", "/dev/ttyS", "/dev/lp", "Ethernet", "COM1:", "/dev/ttyS2"},
         {"/dev/ttyS2", "Ethernet"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortListEntries(c.ports), c.entries) << c.what;
}

TEST(SupportedPrinter, MatchesVendorAndProductInAnyCase) {
    struct Case {
        const char* vendor;
        const char* product;
        bool supported;
    };
    const Case cases[] = {
        {"0fe6", "811e", true},   {"0FE6", "811E", true},  {"0Fe6", "811e", true},
        {"0fe6", "811f", false},  {"0fe7", "811e", false}, {"811e", "0fe6", false},
        {"0fe6 ", "811e", false}, {"", "", false},         {"00fe6", "811e", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSupportedPrinter(c.vendor, c.product), c.supported) << c.vendor << ":" << c.product;
}

}  // namespace
}  // namespace kelvad
