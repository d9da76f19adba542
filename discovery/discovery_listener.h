#pragma once
// The background receiver of search replies: a thread that waits on the reply
// port for as long as the program runs and hands every printer that answers
// to whoever is registered to list them (the Search Printer page, or the
// command line's search). Replies that arrive with nobody registered are
// dropped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/notice.h"
#include "discovery/discovery_protocol.h"
#include "discovery/discovery_settings.h"

namespace kelvad {

class DiscoveryListener {
public:
    // Called on the listener's thread with the printers of one burst, in
    // arrival order. It must return quickly (post the records on, do not
    // work on them here): the socket is not drained meanwhile.
    using Receiver = std::function<void(std::vector<DiscoveredPrinter>)>;
    using ReceiverId = std::uint64_t;

    // Binds settings.replyAddress:settings.replyPort when started.
    explicit DiscoveryListener(DiscoverySettings settings);
    ~DiscoveryListener();  // stops and joins
    DiscoveryListener(const DiscoveryListener&) = delete;
    DiscoveryListener& operator=(const DiscoveryListener&) = delete;

    // Binds the reply port and starts the thread; once. On failure (the port
    // is taken by another program, most likely) the notice says so and is
    // kept for StartFailure(); nothing is ever received then.
    Outcome Start();
    // Ends the thread and closes the socket; bounded by one poll wake-up.
    void Stop();

    bool Running() const { return thread_.joinable(); }
    const std::optional<Notice>& StartFailure() const { return startFailure_; }
    // The port actually bound (the setting's, or the one chosen for port 0).
    std::uint16_t Port() const { return port_; }

    // Registers the one receiver; a later registration replaces an earlier
    // one. ClearReceiver(id) only clears the registration it was given, so a
    // page going away cannot unregister the page that replaced it. While
    // ClearReceiver returns, no call of that receiver is under way.
    ReceiverId SetReceiver(Receiver receiver);
    void ClearReceiver(ReceiverId id);

private:
    void Run();
    void Deliver(std::vector<DiscoveredPrinter> printers);

    DiscoverySettings settings_;
    int socket_ = -1;
    int wakeFd_ = -1;  // an eventfd written once by Stop()
    std::uint16_t port_ = 0;
    std::optional<Notice> startFailure_;
    std::thread thread_;

    std::mutex receiverMutex_;
    Receiver receiver_;
    ReceiverId receiverId_ = 0;
};

}  // namespace kelvad
