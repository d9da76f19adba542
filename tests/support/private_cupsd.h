#pragma once
// A CUPS scheduler of the test's own: its configuration, spool and socket in a
// temporary folder, listening on that socket only (no network port). While it
// runs, CUPS_SERVER points this process at it; the destructor stops it and
// restores the variable. The scheduler must start as root (it drops to lp).

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvad::test {

// Points libcups in this process at `server` (a socket path or host:port)
// until destroyed, then restores what CUPS_SERVER was.
class CupsServerVariable {
public:
    explicit CupsServerVariable(const std::string& server);
    ~CupsServerVariable();
    CupsServerVariable(const CupsServerVariable&) = delete;
    CupsServerVariable& operator=(const CupsServerVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

// A scheduler that has hung: a loopback port whose connections the kernel
// accepts and nobody ever answers.
class SilentScheduler {
public:
    SilentScheduler();
    ~SilentScheduler();
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    // "127.0.0.1:PORT", or empty when no port could be had.
    const std::string& address() const { return address_; }

private:
    int socket_ = -1;
    std::string address_;
};

class PrivateCupsd {
public:
    struct Options {
        // cupsd's MaxRequestSize; 0 leaves it unlimited.
        std::size_t maxRequestSize = 0;
    };

    // True when cupsd and lpadmin are installed and this process is root.
    static bool CanRun();

    PrivateCupsd() : PrivateCupsd(Options{}) {}
    explicit PrivateCupsd(const Options& options);
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Empty when the scheduler runs, else why it does not.
    const std::string& failure() const { return failure_; }
    const std::string& socketPath() const { return socketPath_; }

    // A raw queue (lpadmin -m raw) that accepts jobs but is stopped, so every
    // job stays pending with its spooled document for the test to read.
    // Empty on success, else the tool's complaint.
    std::string AddHeldRawQueue(const std::string& name);
    // Runs a CUPS administration tool (cupsreject, cupsdisable...) against this
    // scheduler. Empty on success, else its output.
    std::string RunTool(const std::vector<std::string>& argv);

    // The bytes the scheduler stored as the first document of `jobId`.
    std::optional<std::vector<std::uint8_t>> SpooledDocument(int jobId) const;

private:
    std::string StartScheduler(const Options& options);
    void StopScheduler();

    std::string folder_;
    std::string socketPath_;
    std::string failure_;
    std::optional<CupsServerVariable> server_;
    pid_t pid_ = -1;
};

}  // namespace kelvad::test
