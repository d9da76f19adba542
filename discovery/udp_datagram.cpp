/*
 * Sends the search request as one UDP datagram. ToAddress turns the local and destination texts
 * into IPv4 socket addresses. Then a single socket is opened, allowed to broadcast, bound to the
 * local address and source port, used for one sendto, and closed. Each failing step fills `reason`
 * and returns false, and every path after the socket opens closes it.
 */
#include "discovery/udp_datagram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/text.h"

namespace kelvad {
namespace {

// Empty text means INADDR_ANY. Any text that is not dotted IPv4, a host name included, fails.
bool ToAddress(const std::string& text, std::uint16_t port, sockaddr_in& address) {
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (text.empty()) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, text.c_str(), &address.sin_addr) == 1;
}

}  // namespace

bool SendUdpDatagram(const std::string& localAddress, const std::string& destinationAddress,
                     std::uint16_t destinationPort, const std::string& text, std::uint16_t sourcePort, bool diagnostics,
                     std::string& reason) {
    sockaddr_in local{};
    sockaddr_in destination{};
    if (!ToAddress(localAddress, sourcePort, local)) {
        reason = "\"" + localAddress + "\" is not an IPv4 address";
        return false;
    }
    // An empty destination is refused here instead of being passed on, because ToAddress would
    // turn it into INADDR_ANY.
    if (destinationAddress.empty() || !ToAddress(destinationAddress, destinationPort, destination)) {
        reason = "\"" + destinationAddress + "\" is not an IPv4 address";
        return false;
    }

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        reason = OsReason(errno);
        if (diagnostics) std::fprintf(stderr, "socket failed with error: %ld\n", static_cast<long>(errno));
        return false;
    }
    auto failWith = [&](int error) {
        reason = OsReason(error);
        close(fd);
        return false;
    };
    const int on = 1;
    // Without SO_BROADCAST, the kernel refuses a sendto aimed at a broadcast address.
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return failWith(errno);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return failWith(errno);
    // The text's terminating zero goes out with it.
    const ssize_t sent = sendto(fd, text.c_str(), text.size() + 1, 0, reinterpret_cast<const sockaddr*>(&destination),
                                sizeof destination);
    if (sent < 0) return failWith(errno);
    // A short send is reported with EMSGSIZE, so the reason reads as a size problem.
    if (sent != static_cast<ssize_t>(text.size() + 1)) return failWith(EMSGSIZE);
    if (diagnostics) std::fputs("Finished sending. Closing socket.\n", stderr);
    // A failed close also counts as a failed send, even though the datagram has already gone out.
    if (close(fd) != 0) {
        const int error = errno;
        if (diagnostics) std::fprintf(stderr, "closesocket failed with error: %d\n", error);
        reason = OsReason(error);
        return false;
    }
    if (diagnostics) std::fputs("Exiting.\n", stderr);
    return true;
}

}  // namespace kelvad
