/*
 * Runs a private cupsd as a child process from configuration files written into a fresh temporary
 * folder, and drives it with the CUPS tools. StartScheduler spawns cupsd, points CUPS_SERVER at
 * its socket through a CupsServerVariable, then polls with libcups until it answers. Each child
 * started by Spawn inherits this environment, so the tools reach the same scheduler. The
 * destructor stops the process, then restores CUPS_SERVER, then deletes the folder.
 */
#include "tests/support/private_cupsd.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace kelvad::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Limits for cupsd to answer at start, for each signal in Stop to take effect, and for a tool run
// to finish.
constexpr auto kStartTimeout = 10s;
constexpr auto kStopTimeout = 5s;
constexpr auto kToolTimeout = 20s;

bool Executable(const char* path) {
    return ::access(path, X_OK) == 0;
}

std::string FindTool(const std::string& name) {
    // The first executable match in this order wins; an empty result tells callers the tool is
    // missing.
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
        std::string path = dir + name;
        if (Executable(path.c_str())) return path;
    }
    return {};
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps only the last 1500 characters, so a long log stays readable inside a failure message.
std::string Tail(const std::string& text, std::size_t size = 1500) {
    return text.size() <= size ? text : text.substr(text.size() - size);
}

// Starts `argv` with stdout and stderr in `outputPath`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outputPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing and writes both streams to one truncated file, which failure
    // messages later read.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a full path, as FindTool gives.
    int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for `pid` until `timeout`; its exit status, or nullopt when it still runs.
std::optional<int> WaitExit(pid_t pid, std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes each check immediate, so a timeout of 0s means a single check. A waitpid
        // error comes back as status -1.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    // SIGTERM gets kStopTimeout to end the process before SIGKILL is sent, and reaping after
    // SIGKILL gets the same bound.
    if (WaitExit(pid, kStopTimeout)) return;
    ::kill(pid, SIGKILL);
    WaitExit(pid, kStopTimeout);
}

bool SchedulerAnswers() {
    // cupsServer() takes the server from CUPS_SERVER, so this tries the private socket, waiting at
    // most 500 ms.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
}

}  // namespace

CupsServerVariable::CupsServerVariable(const std::string& server) {
    if (const char* old = std::getenv("CUPS_SERVER")) saved_ = old;
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // libcups keeps the server it read last: read the variable again
}

CupsServerVariable::~CupsServerVariable() {
    if (saved_) {
        ::setenv("CUPS_SERVER", saved_->c_str(), 1);
    } else {
        ::unsetenv("CUPS_SERVER");
    }
    cupsSetServer(nullptr);
}

SilentScheduler::SilentScheduler() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // Port 0 lets the kernel pick a free port, which getsockname reads back. Once listening, the
    // kernel completes connections that nothing accepts. On any failure address_ stays empty.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(socket_, 16) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

SilentScheduler::~SilentScheduler() {
    if (socket_ >= 0) ::close(socket_);
}

bool PrivateCupsd::CanRun() {
    return ::geteuid() == 0 && !FindTool("cupsd").empty() && !FindTool("lpadmin").empty();
}

PrivateCupsd::PrivateCupsd(const Options& options) {
    failure_ = StartScheduler(options);
}

PrivateCupsd::~PrivateCupsd() {
    StopScheduler();
    server_.reset();
    // The process is stopped before its folder is removed. folder_ is empty when mkdtemp was never
    // reached or failed.
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

std::string PrivateCupsd::StartScheduler(const Options& options) {
    if (!CanRun()) return "cupsd and lpadmin must be installed and the test must run as root";
    std::string pattern = (fs::temp_directory_path() / "kelvad-cupsd.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return "cannot create the scheduler's folder";
    folder_ = pattern;
    // The scheduler's children run as lp and must reach their files in here.
    ::chmod(folder_.c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "log"}) {
        fs::create_directory(folder_ + "/" + sub);
        ::chmod((folder_ + "/" + sub).c_str(), 0755);
    }
    socketPath_ = folder_ + "/cups.sock";

    std::ofstream conf(folder_ + "/cupsd.conf");
    // Listening only on the socket path keeps the scheduler off the network. PreserveJobFiles
    // keeps the documents that SpooledDocument reads, and MaxJobs 0 lifts the job count limit.
    conf << "Listen " << socketPath_ << "\n"
         << "Browsing No\nWebInterface No\nLogLevel info\nDefaultAuthType None\n"
         << "PreserveJobFiles Yes\nMaxJobs 0\n";
    if (options.maxRequestSize) conf << "MaxRequestSize " << options.maxRequestSize << "\n";
    conf << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    conf.close();
    std::ofstream files(folder_ + "/cups-files.conf");
    // The scheduler refuses to run its children as root.
    files << "User lp\nGroup lp\nSystemGroup root\n"
          << "ServerRoot " << folder_ << "\n"
          << "RequestRoot " << folder_ << "/spool\n"
          << "TempDir " << folder_ << "/spool\n"
          << "CacheDir " << folder_ << "/cache\n"
          << "StateDir " << folder_ << "/state\n"
          << "AccessLog " << folder_ << "/log/access_log\n"
          << "ErrorLog " << folder_ << "/log/error_log\n"
          << "PageLog " << folder_ << "/log/page_log\n"
          << "Sandboxing Relaxed\n";
    files.close();

    // -f keeps cupsd in the foreground, so pid_ is the scheduler itself and Stop reaches it.
    pid_ = Spawn({FindTool("cupsd"), "-f", "-c", folder_ + "/cupsd.conf", "-s", folder_ + "/cups-files.conf"},
                 folder_ + "/log/cupsd.out");
    if (pid_ < 0) return "cannot start cupsd";

    // Set before the loop, because SchedulerAnswers finds the scheduler through CUPS_SERVER.
    server_.emplace(socketPath_);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!SchedulerAnswers()) {
        // A cupsd that has exited is reaped here, so pid_ is cleared and StopScheduler will not
        // signal it. Its output and error log tell why it exited.
        if (WaitExit(pid_, 0s)) {
            pid_ = -1;
            return "cupsd stopped at start: " + Tail(ReadText(folder_ + "/log/cupsd.out")) +
                   Tail(ReadText(folder_ + "/log/error_log"));
        }
        // On timeout pid_ stays set, so the destructor still stops the process.
        if (std::chrono::steady_clock::now() >= deadline) return "cupsd did not open its socket in time";
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

void PrivateCupsd::StopScheduler() {
    if (pid_ > 0) Stop(pid_);
    pid_ = -1;
}

std::string PrivateCupsd::RunTool(const std::vector<std::string>& argv) {
    std::vector<std::string> command = argv;
    // Only the tool's name is looked up; the rest of argv passes through unchanged. The child
    // inherits CUPS_SERVER, so it talks to this scheduler.
    command[0] = FindTool(argv[0]);
    if (command[0].empty()) return argv[0] + " is not installed";
    const std::string output = folder_ + "/log/tool.out";
    pid_t pid = Spawn(command, output);
    if (pid < 0) return "cannot start " + argv[0];
    std::optional<int> status = WaitExit(pid, kToolTimeout);
    if (!status) {
        Stop(pid);
        return argv[0] + " did not finish in time";
    }
    // Only a normal exit with status 0 counts as success. A signal or a nonzero status returns the
    // tail of the output.
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return {};
    return argv[0] + " failed: " + Tail(ReadText(output));
}

std::string PrivateCupsd::AddHeldRawQueue(const std::string& name) {
    // A raw queue prints nothing itself; /dev/null is the one file device the
    // scheduler allows without FileDevice.
    std::string failure = RunTool({"lpadmin", "-p", name, "-v", "file:///dev/null", "-m", "raw", "-E"});
    // The queue is disabled only after lpadmin has succeeded, and the first failure is returned.
    if (failure.empty()) failure = RunTool({"cupsdisable", name});
    return failure;
}

std::optional<std::vector<std::uint8_t>> PrivateCupsd::SpooledDocument(int jobId) const {
    char file[32];
    // Job 7 gives "/spool/d00007-001", which is appended to folder_.
    std::snprintf(file, sizeof(file), "/spool/d%05d-001", jobId);
    std::ifstream in(folder_ + file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kelvad::test
