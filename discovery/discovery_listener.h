#pragma once
// The background receiver of search replies: a thread that waits on the reply
// port for as long as the program runs and hands every printer that answers
// to whoever is registered to list them (the Search Printer page, or the
// command line's search). Replies that arrive with nobody registered are
// dropped.

#include <poll.h>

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
    // Called on the listener's thread, once, when the thread ends on an error
    // of its own (not by Stop()): nothing is received any more until Restart().
    using FailureReceiver = std::function<void(const Notice&)>;
    using ReceiverId = std::uint64_t;
    // poll(2) by default; tests hand in one that fails.
    using PollFunction = std::function<int(pollfd*, nfds_t, int)>;

    // Binds settings.replyAddress:settings.replyPort when started.
    explicit DiscoveryListener(DiscoverySettings settings, PollFunction poll = {});
    ~DiscoveryListener();  // stops and joins
    DiscoveryListener(const DiscoveryListener&) = delete;
    DiscoveryListener& operator=(const DiscoveryListener&) = delete;

    // Binds the reply port and starts the thread; once. On failure (the port
    // is taken by another program, most likely) the notice says so and is
    // kept for StartFailure(); nothing is ever received then.
    Outcome Start();
    // Ends the thread and closes the socket; bounded by one poll wake-up and
    // one batch of replies, however fast they keep coming.
    void Stop();
    // Stops a listener that failed (to start, or later) and starts it afresh;
    // a running one is left as it is.
    Outcome Restart();

    // False before Start(), after Stop(), and once the thread ended on an error.
    bool Running() const { return running_.load(); }
    const std::optional<Notice>& StartFailure() const { return startFailure_; }
    // Why nothing is received: the start's failure, or the error that ended
    // the thread later. Nothing while it runs.
    std::optional<Notice> Failure() const;
    // The port actually bound (the setting's, or the one chosen for port 0).
    std::uint16_t Port() const { return port_; }

    // Registers the one receiver; a later registration replaces an earlier
    // one. ClearReceiver(id) only clears the registration it was given, so a
    // page going away cannot unregister the page that replaced it. While
    // ClearReceiver returns, no call of that receiver is under way.
    ReceiverId SetReceiver(Receiver receiver, FailureReceiver onFailure = {});
    void ClearReceiver(ReceiverId id);

private:
    void Run();
    void Deliver(std::vector<DiscoveredPrinter> printers);
    void EndWith(Notice failure);

    DiscoverySettings settings_;
    PollFunction poll_;
    int socket_ = -1;
    int wakeFd_ = -1;  // an eventfd written once by Stop()
    std::uint16_t port_ = 0;
    std::optional<Notice> startFailure_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    mutable std::mutex failureMutex_;
    std::optional<Notice> runFailure_;

    std::mutex receiverMutex_;
    Receiver receiver_;
    FailureReceiver onFailure_;
    ReceiverId receiverId_ = 0;
};

}  // namespace kelvad
