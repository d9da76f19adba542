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
    std::optional<std::string> previousServer_;
    pid_t pid_ = -1;
};

}  // namespace kelvad::test
