/*
 * Serves loopback TCP connections with an acceptor thread that starts one dripper thread per
 * connection. Each dripper discards what it receives and sends one byte of an unfinished HTTP
 * header per interval until the destructor writes to the stop pipe. Every thread watches the
 * pipe's read end, so the single byte written there wakes them all.
 */
#include "tests/support/dripping_scheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string_view>

namespace kelvad::test {

namespace {

constexpr std::string_view kReplyStart = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nX-Drip: ";

}  // namespace

DrippingScheduler::DrippingScheduler(std::chrono::milliseconds interval, std::size_t maxBytes)
    : interval_(interval), maxBytes_(maxBytes) {
    // Any setup failure returns early, leaving address_ empty and no acceptor; the destructor then
    // skips the join and closes only descriptors that were opened.
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

DrippingScheduler::~DrippingScheduler() {
    if (stopPipe_[1] >= 0) {
        const char stop = 1;
        // The byte is never read, so every later poll on the read end sees it, not only the first.
        [[maybe_unused]] auto written = ::write(stopPipe_[1], &stop, 1);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& dripper : drippers_) dripper.join();
    for (int fd : {listenFd_, stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

bool DrippingScheduler::Stopping(int timeoutMs) const {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    // True once the stop byte is readable; otherwise the poll's time-out is itself the pause
    // between bytes.
    return ::poll(&stop, 1, timeoutMs) > 0;
}

void DrippingScheduler::AcceptLoop() {
    while (true) {
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // A poll error or the stop byte ends the loop; a failed accept just loops again.
        if (::poll(fds, 2, -1) < 0 || fds[0].revents) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) drippers_.emplace_back([this, fd] { Drip(fd); });
    }
}

void DrippingScheduler::Drip(int fd) {
    std::string reply(kReplyStart);
    // Padding with 'a' up to maxBytes_ keeps the header line from ever ending; when maxBytes_ is
    // shorter than the prefix, the whole prefix is kept but only maxBytes_ bytes of it are sent.
    reply.resize(maxBytes_ > reply.size() ? maxBytes_ : reply.size(), 'a');
    char request[65536];
    for (std::size_t sent = 0; !Stopping(static_cast<int>(interval_.count()));) {
        // Whatever the client sends is taken and ignored.
        while (::recv(fd, request, sizeof request, MSG_DONTWAIT) > 0) {
        }
        // A non-blocking send skips this interval's byte when the send buffer is full instead of
        // blocking past the stop signal; once sent reaches maxBytes_ the connection only waits.
        if (sent < maxBytes_ && ::send(fd, reply.data() + sent, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++sent;
    }
    ::close(fd);
}

}  // namespace kelvad::test
