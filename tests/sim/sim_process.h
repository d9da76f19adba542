/*
 * Starts the sim with its standard output and standard error joined on one pipe and turns that
 * stream into lines. ReadSome does all the reading: it appends what arrived and moves each
 * finished line into lines_. WaitFor scans onward from the cursor seen_ and advances it past every
 * line it looks at. Successive waits therefore match output in order, and a skipped line is never
 * seen by a later WaitFor, though Lines still returns it.
 */
#pragma once
// Runs kelvad-printer-sim as a child process on loopback and reads its lines.
// Every wait is bounded; the child is stopped (SIGTERM, then SIGKILL) and
// reaped when the object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace kelvad::test {

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), std::string(KELVAD_BIN_DIR) + "/kelvad-printer-sim");
        int out[2];
        // If the pipe cannot be made, pid_ and out_ stay -1, and every WaitFor returns empty once
        // its timeout runs out.
        if (pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            std::vector<char*> argv;
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The parent's write end must be closed so that read sees end of file once the child
        // exits.
        close(out[1]);
        out_ = out[0];
    }
    ~SimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Up to 100 checks, 20 ms apart, give the child about two seconds to exit after
            // SIGTERM.
            for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (out_ >= 0) close(out_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    void Signal(int signal) const { kill(pid_, signal); }
    pid_t Pid() const { return pid_; }

    // Waits up to `timeoutMs` for a line matching `pattern`; returns its
    // first group (or the whole line), or "" when none came.
    std::string WaitFor(const std::string& pattern, int timeoutMs = 5000) {
        const std::regex re(pattern);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (seen_ < lines_.size()) {
                std::smatch match;
                const std::string& line = lines_[seen_++];
                // A pattern with a group returns that group's text. regex_search matches anywhere
                // in the line, so tests anchor with ^ and $ where needed.
                if (std::regex_search(line, match, re)) return match.size() > 1 ? match[1].str() : line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // ReadSome returns false at end of file or on a read error, so a child that has exited
            // ends the wait at once.
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return "";
        }
    }
    // Every line so far (after a short wait for stragglers).
    const std::vector<std::string>& Lines(int settleMs = 200) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
        while (std::chrono::steady_clock::now() < deadline) ReadSome(20);
        return lines_;
    }

private:
    bool ReadSome(int timeoutMs) {
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        partial_.append(buffer, static_cast<std::size_t>(n));
        // Text after the last newline stays in partial_ until its newline arrives, so an
        // unterminated last line is never matched.
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t seen_ = 0;
};

}  // namespace kelvad::test
