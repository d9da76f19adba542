/*
 * Copies an open regular file into a private memory file, falling back to an unlinked temporary
 * file, and hands back the copy rewound to its start. The file is read at explicit offsets
 * throughout, so its own position is neither used nor moved. Three checks refuse a file that
 * changed while it was copied: a byte-by-byte comparison with the copy, a probe for a byte past
 * the old end, and a second fstat compared with the first.
 */
#include "link/file_snapshot.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/text.h"

namespace kelvad {

namespace {

// Each sendfile call copies at most 1 MiB.
constexpr std::size_t kCopyStep = 1 << 20;
// Both files are compared 64 KiB at a time, each with its own buffer.
constexpr std::size_t kCompareStep = 64 * 1024;

// Reads with pread, so the descriptor's offset never moves. It returns false on an error or on an
// early end of file (pread gives 0), and retries only EINTR.
bool ReadExactly(int fd, char* into, std::size_t size, off_t at) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Nanoseconds are compared as well as seconds, so a change within the same second still differs.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// sealable ends false only when memfd_create fails. On the fallback the copy cannot be sealed, and
// if open also fails, errno is left for the caller's refusal.
UniqueFd PrivateFile(bool& sealable) {
    sealable = true;
    UniqueFd memory(::memfd_create("kelvad-send-copy", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (memory.valid()) return memory;
    sealable = false;
    return UniqueFd(::open(P_tmpdir, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600));
}

// Any short read counts as a difference. For example, a size of 100000 is compared in steps of
// 65536 and then 34464 bytes.
bool SameAsCopy(int original, int copy, std::uint64_t size) {
    std::vector<char> a(kCompareStep), b(kCompareStep);
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(kCompareStep, size - at));
        const auto offset = static_cast<off_t>(at);
        if (!ReadExactly(original, a.data(), step, offset) || !ReadExactly(copy, b.data(), step, offset)) return false;
        if (std::memcmp(a.data(), b.data(), step) != 0) return false;
        at += step;
    }
    return true;
}

FileSnapshot Refused(std::string why) {
    FileSnapshot refused;
    refused.refusal = std::move(why);
    return refused;
}

}  // namespace

FileSnapshot SnapshotFile(int fd) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return Refused(OsReason(errno));
    if (!S_ISREG(before.st_mode)) return Refused("not a regular file");
    bool sealable = false;
    UniqueFd copy = PrivateFile(sealable);
    // errno here still comes from the failed creation inside PrivateFile.
    if (!copy.valid()) return Refused("no private copy: " + OsReason(errno));

    const auto size = static_cast<std::uint64_t>(before.st_size);
    off_t at = 0;
    while (static_cast<std::uint64_t>(at) < size) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyStep, size - static_cast<std::uint64_t>(at)));
        // With an offset pointer, sendfile advances `at` itself and leaves fd's own position
        // alone; the copy's position does advance.
        const ssize_t n = ::sendfile(copy.get(), fd, &at, step);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refused(OsReason(errno));
        // A 0 before `size` bytes were copied means the file now ends earlier.
        if (n == 0) return Refused("it was shortened while it was read");
    }
    // Times tick coarsely: a write within the same tick as the first look
    // leaves them as they were. Reading the file once more against the copy
    // catches that write too.
    if (!SameAsCopy(fd, copy.get(), size)) return Refused("it was changed while it was read");
    // One byte more than it held at the start means it grew meanwhile.
    char probe = 0;
    ssize_t more = 0;
    do {
        // After the loop `at` equals the starting size, so this reads the first byte past the old
        // end.
        more = ::pread(fd, &probe, 1, at);
    } while (more < 0 && errno == EINTR);
    if (more < 0) return Refused(OsReason(errno));
    if (more > 0) return Refused("it grew while it was read");
    struct stat after {};
    if (::fstat(fd, &after) != 0) return Refused(OsReason(errno));
    if (!SameFile(before, after)) return Refused("it was changed while it was read");

    // With these seals the copy can no longer be written, grown or shrunk, and F_SEAL_SEAL stops
    // the seals from being removed.
    if (sealable && ::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        return Refused("the private copy cannot be sealed: " + OsReason(errno));
    }
    // sendfile left the copy's position at its end; the send must read it from the start.
    if (::lseek(copy.get(), 0, SEEK_SET) != 0) return Refused(OsReason(errno));
    FileSnapshot snapshot;
    snapshot.fd = std::move(copy);
    snapshot.size = size;
    return snapshot;
}

}  // namespace kelvad
