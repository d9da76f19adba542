#pragma once
// The printers `apply` goes to: one link, the lines of a targets file, or the
// printers a search found.

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "discovery/discovery_protocol.h"
#include "fleet/fleet_runner.h"
#include "link/printer_link.h"

namespace kelvad::cli {

struct ApplyTarget {
    FleetPrinter printer;            // named by its link text, or a found printer by its IP address
    std::string link;                // the link as --link names it
    std::optional<std::string> mac;  // a found printer's MAC address
};

// A targets file holds at most this much; far more than any fleet's links.
inline constexpr std::size_t kMaxTargetsFileBytes = 4 << 20;

// The printer a link text names (a usb link without a device is looked for now).
Result<ApplyTarget> TargetFromLink(const std::string& text);

// One link per line; blank lines and lines starting with '#' are skipped. A
// line that is no link, or names a printer an earlier line named, is refused
// naming the line; so is a file that cannot be read or is too large.
Result<std::vector<ApplyTarget>> ReadTargetsFile(const std::string& path);

// Every printer the search found, once (one that answered twice is sent to
// once), at its raw TCP port.
std::vector<ApplyTarget> TargetsFromSearch(const std::vector<DiscoveredPrinter>& found, const TcpSettings& tcp);

}  // namespace kelvad::cli
