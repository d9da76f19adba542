#include "download/firmware_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/file_snapshot.h"

namespace kelvad {

namespace {

constexpr const char* kInvalidFirmwareId = "PO_GSTR_INVALID_FIRMWARE";

Notice InvalidFirmware(std::string detail) {
    return Notice::Error(kInvalidFirmwareId, std::move(detail));
}

// Reads up to `size` bytes; how many arrived, or -1 on a read error.
long long ReadUpTo(int fd, std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

}  // namespace

FirmwareCheck CheckFirmwareFile(const std::string& path) {
    FirmwareCheck check;
    // Non-blocking, so a FIFO without a writer cannot hold the open for ever.
    const auto fd = std::make_shared<UniqueFd>(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd->valid() || ::fstat(fd->get(), &info) != 0) {
        check.reason = path + ": " + OsReason(errno);
        return check;
    }
    // A directory, device or pipe has no length to check the image against.
    if (!S_ISREG(info.st_mode)) {
        check.notice = InvalidFirmware(path + ": not a regular file");
        return check;
    }
    // The check and the send both read a private copy taken now: a file
    // rewritten or cut while it is checked is refused, one rewritten later
    // never reaches the printer.
    FileSnapshot snapshot = SnapshotFile(fd->get());
    if (!snapshot.fd.valid()) {
        check.notice = InvalidFirmware(path + ": " + snapshot.refusal);
        return check;
    }
    const auto copy = std::make_shared<UniqueFd>(std::move(snapshot.fd));
    const long long length = static_cast<long long>(snapshot.size);
    std::uint8_t head[kMinFirmwareSize];
    const long long got = ReadUpTo(copy->get(), head, sizeof head);
    if (got < static_cast<long long>(kMinFirmwareSize)) {
        check.notice = InvalidFirmware(path + ": shorter than " + std::to_string(kMinFirmwareSize) + " bytes");
        return check;
    }
    const std::uint32_t field = static_cast<std::uint32_t>(head[kFirmwareLengthOffset]) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 1]) << 8) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 2]) << 16) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 3]) << 24);
    if (static_cast<long long>(field) != length) {
        check.notice = InvalidFirmware(path + ": the length field (" + std::to_string(field) +
                                       ") differs from the file's length (" + std::to_string(length) + ")");
        return check;
    }
    check.file = FirmwareFile{path, field, copy};
    return check;
}

PrinterCommand FirmwareCommandHead(std::uint32_t length) {
    return {kFirmwareCommand[0],
            kFirmwareCommand[1],
            static_cast<std::uint8_t>(length >> 24),
            static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length)};
}

Result<std::vector<SendPiece>> FirmwarePieces(const FirmwareFile& file) {
    if (!file.fd || !file.fd->valid()) return InvalidFirmware(file.path + ": " + OsReason(EBADF));
    // The piece owns a descriptor of its own; both share the file position,
    // which starts the file again here.
    if (::lseek(file.fd->get(), 0, SEEK_SET) != 0) return InvalidFirmware(file.path + ": " + OsReason(errno));
    const int fd = ::fcntl(file.fd->get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return InvalidFirmware(file.path + ": " + OsReason(errno));
    std::vector<SendPiece> pieces;
    pieces.push_back(SendPiece::Bytes(FirmwareCommandHead(file.length)));
    pieces.push_back(SendPiece::Descriptor(fd, file.path, file.length, InvalidFirmware(file.path)));
    return pieces;
}

}  // namespace kelvad
