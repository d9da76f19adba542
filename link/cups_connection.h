#pragma once
// A connection of our own to the CUPS scheduler, with bounds on how long it
// may wait. libcups' shared connection (the one CUPS_HTTP_DEFAULT stands for)
// waits without end on a scheduler that accepts and never answers, and its
// time-out starts again with every byte that comes in.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "link/cups_library.h"
#include "link/cups_timeouts.h"

namespace kelvad {

class CupsConnection {
public:
    // Connects to the scheduler named by CUPS_SERVER or client.conf, as every
    // CUPS client does, through the loaded libcups (`cups` outlives the
    // connection); check ok() and, when false, FailureText(). Every request on
    // the connection ends by timeouts.replyMs after this, or after the last
    // Progressed().
    CupsConnection(const CupsCalls& cups, const CupsTimeouts& timeouts);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    bool ok() const { return http_ != nullptr; }
    http_t* get() const { return http_; }
    const CupsCalls& cups() const { return cups_; }

    // Why the last step failed: where the scheduler was looked for when the
    // connection could not be made, the time allowed when the answers did not
    // come in time, else the scheduler's own text.
    std::string FailureText() const;

    // The scheduler took document data: the deadline counts from now. Only
    // data taken moves it, so a reply that drips in byte by byte cannot.
    // Called on the thread that runs the requests.
    void Progressed();

private:
    static int KeepWaiting(http_t*, void* self);
    void Watch();

    const CupsCalls& cups_;
    http_t* http_ = nullptr;
    std::string failure_;
    int replyMs_ = 0;
    std::atomic<bool> timedOut_{false};

    // Ends the requests at the deadline even while bytes keep trickling in.
    std::mutex mutex_;
    std::chrono::steady_clock::time_point deadline_;  // guarded by mutex_
    std::condition_variable closing_;
    bool closed_ = false;
    std::thread watchdog_;
};

}  // namespace kelvad
