/*
 * Runs every link of the virtual printer in one poll loop: a TCP listener whose connections each
 * get their own sink and decoder, a UDP socket that answers search requests, an optional pty
 * standing in for the serial link, and an optional file or FIFO of commands. Open has to succeed
 * before Run. Each pass of Run rebuilds the poll set, serves the ready descriptors, then pauses
 * quiet decoders, finishes the serial decoder after a pause and drops ended connections. Bytes
 * from every link go to the record file first, when one is open.
 */
#include "sim/sim_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/search_answer.h"

namespace kelvad::sim {

namespace {

using Clock = std::chrono::steady_clock;

// An owned descriptor that can move between the loop's tables.
class FileDescriptor {
public:
    // -1 stands for no descriptor; only values of 0 and above are closed.
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The guard keeps a self-move from closing the descriptor it keeps; otherwise the old one is
    // closed before taking the new.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// A silent printer keeps a finished connection open this long, so the
// sender waits out its own receive time-out; bounded so none is kept forever.
constexpr auto kSilentHold = std::chrono::seconds(30);
// The serial link has no end of stream: a pause this long ends a command
// that might still have had a longer form.
constexpr auto kSerialQuiet = std::chrono::milliseconds(300);
// A sender quiet this long has finished a line without its end: what waits
// for more is shown.
constexpr auto kQuiet = std::chrono::milliseconds(150);
// Poll time-out: with no traffic the loop still wakes this often to check quiet links, serial
// pauses and hold times.
constexpr int kTickMs = 50;
// Connections open at once; more wait in the listen backlog until one ends,
// so a flood of senders cannot take every descriptor the printer has.
constexpr std::size_t kMaxConnections = 64;
// Out of descriptors, the waiting connection keeps the port readable: the
// port is left alone this long instead of being polled again at once.
constexpr auto kAcceptPause = std::chrono::milliseconds(250);

// Has to run straight after the failing call, before anything else can change errno.
std::string Errno() {
    return std::strerror(errno);
}

// The text is expected in dotted IPv4 form, as ReadSimOptions checks for the address options; the
// port is turned into network byte order.
sockaddr_in Address(const std::string& address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    return to;
}

std::string PeerText(const sockaddr_in& peer) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

// Gives the port actually bound, which is how a requested port 0 is shown as the one the kernel
// chose.
std::uint16_t BoundPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

struct Connection {
    FileDescriptor fd;
    std::string name;
    std::unique_ptr<DecoderSink> sink;
    std::unique_ptr<CommandDecoder> decoder;
    // Bytes read so far, counted towards --reset-after.
    std::uint64_t received = 0;
    // Set once the decoder has been finished; an ended connection is no longer polled or paused,
    // and its descriptor is closed unless held open.
    bool ended = false;
    // Data came since the last pause, so the decoder still has to be paused once the sender is
    // quiet.
    bool quietPending = false;
    Clock::time_point lastData{};
    Clock::time_point holdUntil{};
    // Bytes this connection may still read under --slow-read, refilled in Run from the time since
    // `refilled`.
    double allowance = 0;
    Clock::time_point refilled = Clock::now();
};

// Owns every descriptor and decoder of the links; Open creates them from the options and Run
// serves them until the stop descriptor becomes readable.
class Server {
public:
    Server(const SimOptions& options, SimPrinter& printer) : options_(options), printer_(printer) {}
    bool Open();
    void Run(int stopFd, int controlFd);

private:
    bool OpenTcp();
    bool OpenUdp();
    bool OpenPty();
    bool OpenInput();
    bool OpenRecord();
    void Record(ByteView bytes);
    bool AcceptsNow(Clock::time_point now);
    void Accept();
    void ReadConnection(Connection& connection);
    void EndConnection(Connection& connection, const std::string& why);
    void AnswerSearch();
    void ReadSerial();
    void ReadInput();
    void ReadControl(int controlFd);
    void PauseQuietLinks(Clock::time_point now);
    void Say(const std::string& line) { printer_.Say(line); }

    const SimOptions& options_;
    SimPrinter& printer_;
    // Each stays invalid while its option is off; answerUdp_ is opened only for a shared search
    // address.
    FileDescriptor tcp_, udp_, answerUdp_, ptyMaster_, ptySlave_, input_, record_;
    bool inputIsFifo_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::unique_ptr<DecoderSink> serialSink_, inputSink_;
    std::unique_ptr<CommandDecoder> serialDecoder_, inputDecoder_;
    bool serialPending_ = false;
    Clock::time_point serialLast_{};
    bool inputQuietPending_ = false;
    Clock::time_point inputLast_{};
    // Numbers the tcp#N names; it only grows, so no number is reused.
    std::uint64_t connectionCount_ = 0;
    Clock::time_point acceptAgain_{};
    // These two flags make each cap or shortage message appear once when it starts, not on every
    // pass.
    bool atConnectionCap_ = false;
    bool outOfDescriptors_ = false;
};

bool Server::OpenTcp() {
    // Non-blocking, so accept never stops the loop when a connection has gone before it is taken.
    tcp_ = FileDescriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int yes = 1;
    // Lets a restart bind the port again while old connections on it are still closing.
    setsockopt(tcp_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (options_.slowReadBytes > 0) {
        // A small receive buffer, so the sender feels the slow reading.
        const int small = 4096;
        // Set on the listener before listen, so the accepted sockets start with this buffer.
        setsockopt(tcp_.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        // Segments the size an Ethernet printer takes. Loopback's own 64 KiB
        // segments make the kernel hold back the window updates of a slow
        // reader until a whole segment fits, so the sender would only learn
        // of freed space from its ever rarer window probes and stall for many
        // seconds although the printer reads on.
        const int segment = 1460;
        setsockopt(tcp_.get(), IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    }
    const sockaddr_in at = Address(options_.bind, options_.port);
    if (bind(tcp_.get(), reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        Say("Cannot use TCP port " + options_.bind + ":" + std::to_string(options_.port) + ": " + Errno());
        return false;
    }
    const std::string where = options_.bind + ":" + std::to_string(BoundPort(tcp_.get()));
    // A bound port that does not listen refuses every connection.
    if (options_.refuse) {
        Say("TCP: refusing connections on " + where);
        return true;
    }
    // Backlog of 8: connections beyond the cap wait here until one ends.
    if (listen(tcp_.get(), 8) != 0) {
        Say("Cannot listen on " + where + ": " + Errno());
        return false;
    }
    Say("TCP: listening on " + where);
    return true;
}

bool Server::OpenUdp() {
    // With the search off, udp_ stays invalid and is never polled.
    if (!options_.search) return true;
    const bool shared = !options_.searchBind.empty();
    const std::string& where = shared ? options_.searchBind : options_.bind;
    udp_ = FileDescriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (shared) {
        // Every virtual printer on the shared address gets its own copy of a broadcast.
        const int yes = 1;
        setsockopt(udp_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    }
    const sockaddr_in at = Address(where, options_.searchPort);
    if (bind(udp_.get(), reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        Say("Cannot use UDP port " + where + ":" + std::to_string(options_.searchPort) + ": " + Errno());
        return false;
    }
    if (shared) {
        // The asker takes the printer's address from where the answer comes from.
        answerUdp_ = FileDescriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        // Port 0 lets the kernel choose; only the source address matters to the asker.
        const sockaddr_in from = Address(options_.bind, 0);
        if (bind(answerUdp_.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            Say("Cannot answer from " + options_.bind + ": " + Errno());
            return false;
        }
    }
    Say("Search: answering on UDP " + where + ":" + std::to_string(BoundPort(udp_.get())) +
        (shared ? " from " + options_.bind : "") + ", replies go to port " + std::to_string(options_.replyPort) +
        " of the asker" + (options_.silent ? " (silent: no answers)" : ""));
    return true;
}

bool Server::OpenPty() {
    if (!options_.pty) return true;
    // The master has to be granted and unlocked before its slave path can be opened.
    ptyMaster_ = FileDescriptor(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!ptyMaster_.valid() || grantpt(ptyMaster_.get()) != 0 || unlockpt(ptyMaster_.get()) != 0) {
        Say("Cannot create a pty: " + Errno());
        return false;
    }
    const char* path = ptsname(ptyMaster_.get());
    // Held open here, so the link does not hang up between two senders.
    ptySlave_ = FileDescriptor(open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios raw{};
    if (!ptySlave_.valid() || tcgetattr(ptySlave_.get(), &raw) != 0) {
        Say("Cannot open the pty " + std::string(path ? path : "") + ": " + Errno());
        return false;
    }
    // Raw mode passes bytes through unchanged: no echo back to the sender, no line editing and no
    // CR/NL translation.
    cfmakeraw(&raw);
    tcsetattr(ptySlave_.get(), TCSANOW, &raw);
    // Writing to the master is what the program on the slave side reads as the printer's answer.
    serialSink_ = printer_.SinkFor("serial", [this](ByteView bytes) {
        // A status answer is one byte; a reader that has gone away loses it.
        [[maybe_unused]] const ssize_t n = write(ptyMaster_.get(), bytes.data(), bytes.size());
    });
    serialDecoder_ = printer_.DecoderFor(*serialSink_);
    Say("Serial: " + std::string(path));
    return true;
}

bool Server::OpenInput() {
    if (options_.input.empty()) return true;
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer, and keeps reads from
    // stopping the loop.
    input_ = FileDescriptor(open(options_.input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!input_.valid()) {
        Say("Cannot open " + options_.input + ": " + Errno());
        return false;
    }
    struct stat info {};
    fstat(input_.get(), &info);
    inputIsFifo_ = S_ISFIFO(info.st_mode);
    // When a FIFO is reopened, the sink and decoder made the first time are kept, so its lines go
    // on under "file" and the message is not repeated.
    if (!inputSink_) {
        inputSink_ = printer_.SinkFor("file");
        inputDecoder_ = printer_.DecoderFor(*inputSink_);
        Say("Input: " + options_.input);
    }
    return true;
}

bool Server::OpenRecord() {
    if (options_.recordFile.empty()) return true;
    // O_APPEND: each run adds to what earlier runs recorded.
    record_ = FileDescriptor(open(options_.recordFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!record_.valid()) {
        Say("Cannot open " + options_.recordFile + ": " + Errno());
        return false;
    }
    return true;
}

void Server::Record(ByteView bytes) {
    if (!record_.valid()) return;
    while (!bytes.empty()) {
        const ssize_t n = write(record_.get(), bytes.data(), bytes.size());
        // An interrupted write is tried again; any other failure or zero-byte write is reported
        // once and ends recording for the rest of the run.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Say("Cannot write " + options_.recordFile + ": " + Errno());
            record_ = FileDescriptor();
            return;
        }
        // A partial write goes on with the bytes not yet written.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

bool Server::Open() {
    // Short-circuits: the first link that cannot open stops the rest, and Run is then never
    // entered.
    return OpenRecord() && OpenTcp() && OpenUdp() && OpenPty() && OpenInput();
}

bool Server::AcceptsNow(Clock::time_point now) {
    // Still inside the pause after a descriptor shortage.
    if (now < acceptAgain_) return false;
    // Only connections with an open descriptor count, so silent ones held open count towards the
    // cap, while ended ones already closed do not.
    const auto open = std::count_if(connections_.begin(), connections_.end(),
                                    [](const std::unique_ptr<Connection>& c) { return c->fd.valid(); });
    if (static_cast<std::size_t>(open) >= kMaxConnections) {
        if (!atConnectionCap_) {
            Say("TCP: " + std::to_string(kMaxConnections) +
                " connections open; further ones wait until one ends");
        }
        atConnectionCap_ = true;
        return false;
    }
    atConnectionCap_ = false;
    return true;
}

void Server::Accept() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    FileDescriptor fd(accept4(tcp_.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd.valid()) {
        // Only a shortage of resources sets the pause; any other failure just returns, and the
        // port is polled again on the next pass.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            if (!outOfDescriptors_) Say("TCP: cannot accept a connection now: " + Errno() + "; trying again shortly");
            outOfDescriptors_ = true;
            acceptAgain_ = Clock::now() + kAcceptPause;
        }
        return;
    }
    if (outOfDescriptors_) Say("TCP: accepting connections again");
    outOfDescriptors_ = false;
    auto connection = std::make_unique<Connection>();
    connection->fd = std::move(fd);
    // EndConnection cuts the first four characters off this name, so the "tcp " prefix has to stay
    // four characters long.
    connection->name = "tcp " + PeerText(peer);
    // The Connection lives on the heap and is owned by connections_, so this pointer stays valid
    // when the vector grows; the sink that holds it is destroyed with it.
    Connection* self = connection.get();
    connection->sink =
        printer_.SinkFor("tcp#" + std::to_string(++connectionCount_) + " " + PeerText(peer), [self](ByteView bytes) {
            // One status byte into an empty send buffer; a peer
            // that has gone away loses it.
            if (!self->fd.valid()) return;
            // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
            // would end the process.
            [[maybe_unused]] const ssize_t n = send(self->fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        });
    connection->decoder = printer_.DecoderFor(*connection->sink);
    connection->allowance = 0;
    Say("TCP: connection from " + PeerText(peer));
    connections_.push_back(std::move(connection));
}

void Server::EndConnection(Connection& connection, const std::string& why) {
    // The decoder is finished first so that commands still waiting are shown before the link is
    // marked ended.
    connection.decoder->Finish();
    connection.ended = true;
    // Only an orderly close by the sender is held open under --silent; errors and resets close at
    // once.
    if (options_.silent && why == "closed by the sender") {
        Say("TCP: " + connection.name.substr(4) + " finished sending; staying silent");
        // The descriptor stays open; Run erases the connection, and so closes it, once this time
        // has passed.
        connection.holdUntil = Clock::now() + kSilentHold;
        return;
    }
    Say("TCP: " + connection.name.substr(4) + " " + why);
    connection.fd = FileDescriptor();
}

void Server::ReadConnection(Connection& connection) {
    std::uint8_t buffer[65536];
    std::size_t want = sizeof buffer;
    // The fractional allowance is cut down to whole bytes.
    if (options_.slowReadBytes > 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(connection.allowance));
    // Never negative, since the connection ends when the count is reached: with --reset-after 100
    // and 60 bytes read, at most 40 more are read, so the reset comes after exactly 100.
    if (options_.resetAfter > 0) want = std::min<std::size_t>(want, options_.resetAfter - connection.received);
    if (want == 0) return;
    const ssize_t n = read(connection.fd.get(), buffer, want);
    if (n < 0) {
        // No data after all, or a signal: nothing is lost, and the descriptor is polled again.
        if (errno == EAGAIN || errno == EINTR) return;
        EndConnection(connection, "ended: " + Errno());
        return;
    }
    if (n == 0) {
        EndConnection(connection, "closed by the sender");
        return;
    }
    connection.received += static_cast<std::uint64_t>(n);
    if (options_.slowReadBytes > 0) connection.allowance -= static_cast<double>(n);
    // Recorded before decoding, in the order the bytes came.
    Record(ByteView(buffer, static_cast<std::size_t>(n)));
    connection.decoder->Feed(ByteView(buffer, static_cast<std::size_t>(n)));
    connection.quietPending = true;
    connection.lastData = Clock::now();
    if (options_.resetAfter > 0 && connection.received >= options_.resetAfter) {
        // Linger 0: the close sends a reset instead of an orderly end.
        const linger reset{1, 0};
        // Must be set before EndConnection closes the descriptor, or the close ends the connection
        // in order instead.
        setsockopt(connection.fd.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        EndConnection(connection, "reset after " + std::to_string(connection.received) + " bytes");
    }
}

void Server::AnswerSearch() {
    std::uint8_t buffer[1024];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // A datagram longer than the buffer is cut short; only its leading text decides whether it is
    // a search.
    const ssize_t n = recvfrom(udp_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return;
    const ByteView datagram(buffer, static_cast<std::size_t>(n));
    if (!IsSearchRequest(datagram)) {
        Say("Search: " + std::to_string(n) + " bytes from " + PeerText(from) +
            " that are no search request: " + ToHex(datagram.first(std::min<std::size_t>(datagram.size(), 32))));
        return;
    }
    if (options_.silent) {
        Say("Search: request from " + PeerText(from) + "; staying silent");
        return;
    }
    const auto answer = SearchAnswer(printer_.State());
    if (!answer) {
        Say("Search: request from " + PeerText(from) + "; the stored network settings are no addresses");
        return;
    }
    // The answer goes to the asker's address but to the configured reply port, not the port the
    // request came from.
    sockaddr_in to = from;
    to.sin_port = htons(options_.replyPort);
    // One answer per request.
    const int answerFd = answerUdp_.valid() ? answerUdp_.get() : udp_.get();
    sendto(answerFd, answer->data(), answer->size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    Say("Search: request from " + PeerText(from) + ", answered to " + PeerText(to) + " as MAC " +
        printer_.State().Get("mac").value_or("") + ", mask " + printer_.State().Get("subnetMask").value_or("") +
        ", gateway " + printer_.State().Get("gateway").value_or(""));
}

void Server::ReadSerial() {
    std::uint8_t buffer[4096];
    const ssize_t n = read(ptyMaster_.get(), buffer, sizeof buffer);
    // Errors and empty reads are ignored; the master is polled again next pass.
    if (n <= 0) return;
    Record(ByteView(buffer, static_cast<std::size_t>(n)));
    serialDecoder_->Feed(ByteView(buffer, static_cast<std::size_t>(n)));
    // Marks bytes waiting, so Run finishes the decoder once kSerialQuiet passes with no new ones.
    serialPending_ = true;
    serialLast_ = Clock::now();
}

void Server::ReadInput() {
    std::uint8_t buffer[65536];
    const ssize_t n = read(input_.get(), buffer, sizeof buffer);
    // No data yet from a FIFO with a writer; any other error or the end of the data ends this
    // input.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n > 0) {
        Record(ByteView(buffer, static_cast<std::size_t>(n)));
        inputDecoder_->Feed(ByteView(buffer, static_cast<std::size_t>(n)));
        inputQuietPending_ = true;
        inputLast_ = Clock::now();
        return;
    }
    inputQuietPending_ = false;
    // The decoder is finished first, so commands still waiting are shown, and then the descriptor
    // is closed.
    inputDecoder_->Finish();
    input_ = FileDescriptor();
    // A FIFO takes the next writer; a file is read once.
    if (inputIsFifo_) OpenInput();
}

void Server::ReadControl(int controlFd) {
    char requests[16];
    // Up to 16 requests per read; a failed or empty read runs no step.
    const ssize_t n = read(controlFd, requests, sizeof requests);
    for (ssize_t i = 0; i < n; ++i) {
        // The condition is read anew for each request, so "pp" steps the paper twice; any other
        // letter still sets the same condition and prints its status line.
        PrinterCondition condition = printer_.Condition();
        if (requests[i] == 'p') StepPaper(condition);
        if (requests[i] == 'c') condition.coverOpen = !condition.coverOpen;
        printer_.SetCondition(condition);
    }
}

void Server::PauseQuietLinks(Clock::time_point now) {
    for (auto& connection : connections_) {
        // The decoder is paused once per burst of data, after kQuiet with no new bytes.
        if (connection->ended || !connection->quietPending || now - connection->lastData < kQuiet) continue;
        connection->decoder->Pause();
        connection->quietPending = false;
    }
    if (inputDecoder_ && inputQuietPending_ && now - inputLast_ >= kQuiet) {
        inputDecoder_->Pause();
        inputQuietPending_ = false;
    }
}

void Server::Run(int stopFd, int controlFd) {
    for (;;) {
        const auto now = Clock::now();
        std::vector<pollfd> fds;
        fds.push_back({stopFd, POLLIN, 0});
        // A negative control descriptor means there is none, and it is left out of the poll set.
        if (controlFd >= 0) fds.push_back({controlFd, POLLIN, 0});
        // The listener is left out while refusing, at the cap or during an accept pause; new
        // connections wait in the backlog meanwhile.
        if (tcp_.valid() && !options_.refuse && AcceptsNow(now)) fds.push_back({tcp_.get(), POLLIN, 0});
        if (udp_.valid()) fds.push_back({udp_.get(), POLLIN, 0});
        if (ptyMaster_.valid()) fds.push_back({ptyMaster_.get(), POLLIN, 0});
        if (input_.valid()) fds.push_back({input_.get(), POLLIN, 0});
        std::vector<Connection*> polled;
        for (auto& connection : connections_) {
            if (connection->ended) continue;
            if (options_.slowReadBytes > 0) {
                // The allowance grows at the rate per second, up to a tenth of a second's worth
                // plus one byte. With --slow-read 1000 the cap is 101, and 50 ms from an empty
                // allowance gives 50 bytes. A connection with less than one byte is skipped for
                // this pass.
                const double seconds = std::chrono::duration<double>(now - connection->refilled).count();
                connection->refilled = now;
                const double rate = static_cast<double>(options_.slowReadBytes);
                connection->allowance = std::min(rate / 10 + 1, connection->allowance + seconds * rate);
                if (connection->allowance < 1) continue;
            }
            fds.push_back({connection->fd.get(), POLLIN, 0});
            polled.push_back(connection.get());
        }
        // A signal only makes this pass an empty one; any other poll failure ends the loop.
        if (poll(fds.data(), fds.size(), kTickMs) < 0 && errno != EINTR) {
            Say("poll: " + Errno());
            return;
        }
        // The stop descriptor is checked first, so a stop wins over any other ready link.
        if (fds[0].revents) break;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            const int fd = fds[i].fd;
            if (fd == controlFd)
                ReadControl(controlFd);
            else if (tcp_.valid() && fd == tcp_.get())
                Accept();
            else if (udp_.valid() && fd == udp_.get())
                AnswerSearch();
            else if (ptyMaster_.valid() && fd == ptyMaster_.get())
                ReadSerial();
            else if (input_.valid() && fd == input_.get())
                ReadInput();
            else {
                // The connection is found by descriptor among those polled this pass; these
                // pointers stay valid even when Accept appends to connections_ during the pass.
                for (Connection* connection : polled) {
                    if (connection->fd.valid() && connection->fd.get() == fd) ReadConnection(*connection);
                }
            }
        }
        PauseQuietLinks(Clock::now());
        // The serial link has no end of stream, so a pause stands in for one.
        if (serialPending_ && Clock::now() - serialLast_ >= kSerialQuiet) {
            serialDecoder_->Finish();
            serialPending_ = false;
        }
        const auto later = Clock::now();
        // Erasing destroys the connection with its descriptor, sink and decoder: closed ones go at
        // once, held ones once holdUntil has passed.
        std::erase_if(connections_, [&](const std::unique_ptr<Connection>& connection) {
            if (!connection->ended) return false;
            if (connection->fd.valid() && later < connection->holdUntil) return false;
            return true;
        });
    }
    // After a stop, decoders of connections still open are finished so their waiting commands are
    // shown; ended ones were finished already.
    for (auto& connection : connections_) {
        if (!connection->ended) connection->decoder->Finish();
    }
    if (serialDecoder_) serialDecoder_->Finish();
    // A closed input was finished when it ended, so only one still open is finished here.
    if (inputDecoder_ && input_.valid()) inputDecoder_->Finish();
}

}  // namespace

// Returns 1 when a link cannot be opened, with the reason already printed, and 0 once the stop
// descriptor ends the loop.
int RunSimServer(const SimOptions& options, SimPrinter& printer, int stopFd, int controlFd) {
    Server server(options, printer);
    if (!server.Open()) return 1;
    server.Run(stopFd, controlFd);
    return 0;
}

}  // namespace kelvad::sim
