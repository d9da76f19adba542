// How the main window's choice becomes the link record, when it is refused,
// what "Config Port" does with an entry, and the order of the window's lists.

#include "app/link_selection.h"

#include <gtest/gtest.h>

#include "devices/list_order.h"

namespace kelvad {
namespace {

// One row of the parameterized capture test: a label, the window's choice, the link kind the
// record held before, and the kind and name it must hold afterwards.
struct CaptureCase {
    const char* what;
    LinkSelection selection;
    // Set before the call so that a case can show whether the kind is overwritten or kept.
    LinkKind kindBefore;
    LinkKind kind;
    const char* name;
};

// Names the case in test output; the default would print the raw bytes,
// pointers included, so the test names would change on every build.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.what;
}

class CaptureLinkSelectionTest : public testing::TestWithParam<CaptureCase> {};

// The link starts with the name "previous" so every case shows the name is replaced, even the
// cases whose entry is of no known kind and keep only the old kind.
TEST_P(CaptureLinkSelectionTest, CopiesTheChoiceIntoTheLink) {
    const CaptureCase& c = GetParam();
    PrinterLink link{c.kindBefore, "previous"};
    CaptureLinkSelection(c.selection, link);
    EXPECT_EQ(link.kind, c.kind);
    EXPECT_EQ(link.name, c.name);
}

// Every field is filled so that a helper which changes one field shows the others are ignored: the
// queue and USB texts must not leak into a port choice.
const LinkSelection kEverything{LinkRadio::Port, "", "Office", "/dev/usb/lp0"};

LinkSelection Port(const char* text) {
    LinkSelection s = kEverything;
    s.portText = text;
    return s;
}
// The port text is changed to a serial path, so a queue or USB case would show a serial link if
// the port entry were read instead of the radio's own list.
LinkSelection Radio(LinkRadio radio, const char* queue = "Office") {
    LinkSelection s = kEverything;
    s.radio = radio;
    s.portText = "/dev/ttyS0";
    s.queueText = queue;
    return s;
}

// The last argument names each instantiated test by its label instead of by its index.
INSTANTIATE_TEST_SUITE_P(
    Choices, CaptureLinkSelectionTest,
    testing::Values(
        CaptureCase{"serial", Port("/dev/ttyUSB0"), LinkKind::Usb, LinkKind::Com, "/dev/ttyUSB0"},
        CaptureCase{"serial_colon", Port("/dev/ttyS1:"), LinkKind::Usb, LinkKind::Com, "/dev/ttyS1:"},
        CaptureCase{"parallel", Port("/dev/lp0"), LinkKind::Com, LinkKind::Lpt, "/dev/lp0"},
        CaptureCase{"ethernet", Port("Ethernet"), LinkKind::Com, LinkKind::Ethernet, "Ethernet"},
        // Case counts for "Ethernet"; an entry of no known kind keeps the kind but not the name.
        CaptureCase{"ethernet_lower_case", Port("ethernet"), LinkKind::Lpt, LinkKind::Lpt, "ethernet"},
        CaptureCase{"unknown_entry", Port("FILE:"), LinkKind::PrintQueue, LinkKind::PrintQueue, "FILE:"},
        CaptureCase{"print_queue", Radio(LinkRadio::PrintQueue), LinkKind::Com, LinkKind::PrintQueue, "Office"},
        CaptureCase{"empty_queue_list", Radio(LinkRadio::PrintQueue, ""), LinkKind::Com, LinkKind::PrintQueue, ""},
        CaptureCase{"usb", Radio(LinkRadio::Usb), LinkKind::Com, LinkKind::Usb, "/dev/usb/lp0"}),
    [](const auto& info) { return std::string(info.param.what); });

// Without any stored serial configuration, a serial entry is refused with the need-config message
// under the error caption.
TEST(CheckLinkReadyTest, RefusesASerialPortThatWasNeverConfigured) {
    LinkState state;
    auto refusal = CheckLinkReady(Port("/dev/ttyUSB0"), state);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, "PO_GSTR_SET_COM_NEED_CONFIG");
    EXPECT_EQ(refusal->caption, Caption::Error);
    EXPECT_EQ(state.link.kind, LinkKind::Com);  // captured before refusing

    // One configuration serves every serial port.
    state.serialPortConfig = SerialPortConfig{};
    // Once any configuration is stored, a different serial entry passes too, and the accepted
    // choice is captured into the link as well.
    EXPECT_FALSE(CheckLinkReady(Port("/dev/ttyS3"), state));
    EXPECT_EQ(state.link.name, "/dev/ttyS3");
}

TEST(CheckLinkReadyTest, RefusesEthernetUntilAnAddressIsSet) {
    LinkState state;
    auto refusal = CheckLinkReady(Port("Ethernet"), state);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, "PO_GSTR_SET_ENET_NEED_CONFIG");
    EXPECT_EQ(refusal->Text(), "You need Configure ip first");

    state.printerIpAddress = "192.168.1.100";
    EXPECT_FALSE(CheckLinkReady(Port("Ethernet"), state));
    // Storing the unset address again brings the refusal back, so the check compares the stored
    // value each time rather than remembering an earlier acceptance.
    state.printerIpAddress = "0.0.0.0";
    EXPECT_TRUE(CheckLinkReady(Port("Ethernet"), state));
}

// Parallel entries, queue choices (even with an empty queue name) and USB are not refused; the
// streamed name tells which selection failed.
TEST(CheckLinkReadyTest, OtherLinksNeedNoConfiguration) {
    for (const LinkSelection& selection :
         {Port("/dev/lp0"), Radio(LinkRadio::PrintQueue), Radio(LinkRadio::PrintQueue, ""), Radio(LinkRadio::Usb)}) {
        LinkState state;
        EXPECT_FALSE(CheckLinkReady(selection, state)) << state.link.name;
    }
}

// The entry text alone picks the dialog: a serial path with a trailing colon is still serial,
// while another spelling of "Ethernet" in case, an entry like FILE: or empty text pick none.
TEST(PortConfigTargetTest, PicksTheDialogForTheEntry) {
    EXPECT_EQ(PortConfigTargetFor("/dev/ttyUSB0"), PortConfigTarget::SerialPort);
    EXPECT_EQ(PortConfigTargetFor("/dev/ttyACM1:"), PortConfigTarget::SerialPort);
    EXPECT_EQ(PortConfigTargetFor("/dev/lp0"), PortConfigTarget::ParallelPort);
    EXPECT_EQ(PortConfigTargetFor("Ethernet"), PortConfigTarget::PrinterIp);
    EXPECT_EQ(PortConfigTargetFor("ETHERNET"), PortConfigTarget::None);
    EXPECT_EQ(PortConfigTargetFor("FILE:"), PortConfigTarget::None);
    EXPECT_EQ(PortConfigTargetFor(""), PortConfigTarget::None);
}

// Case is ignored in the order, and names that differ only in case still come out in one fixed
// order, here "Bar" before "bar" though the input had them the other way round; paths sort before
// letters, and the entry made of non-ASCII bytes sorts after "zebra".
TEST(SortListEntriesTest, AlphabeticalWithoutRegardToCase) {
    std::vector<std::string> entries{"receipts",
                                     "Kitchen",
                                     "bar",
                                     "Bar",
                                     "Ethernet",
                                     "/dev/ttyUSB0",
                                     "/dev/lp0",
                                     "\xC3\x9C"
                                     "ber",
                                     "zebra"};
    SortListEntries(entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"/dev/lp0", "/dev/ttyUSB0", "Bar", "bar", "Ethernet", "Kitchen",
                                                 "receipts", "zebra",
                                                 "\xC3\x9C"
                                                 "ber"}));
}

}  // namespace
}  // namespace kelvad
