#include "download/firmware_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>

#include "common/file_descriptor.h"
#include "common/text.h"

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
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        check.reason = path + ": " + OsReason(errno);
        return check;
    }
    // A device or pipe has no length to compare; it counts as -1, as a failed seek does.
    const long long length = S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1;
    std::uint8_t head[kMinFirmwareSize];
    const long long got = ReadUpTo(fd.get(), head, sizeof head);
    if (got < static_cast<long long>(kMinFirmwareSize)) {
        check.notice = InvalidFirmware(path + ": shorter than " + std::to_string(kMinFirmwareSize) + " bytes");
        return check;
    }
    const std::uint32_t field = static_cast<std::uint32_t>(head[kFirmwareLengthOffset]) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 1]) << 8) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 2]) << 16) |
                                (static_cast<std::uint32_t>(head[kFirmwareLengthOffset + 3]) << 24);
    if (length < 0 || static_cast<long long>(field) != length) {
        check.notice = InvalidFirmware(path + ": the length field (" + std::to_string(field) +
                                       ") differs from the file's length (" + std::to_string(length) + ")");
        return check;
    }
    check.file = FirmwareFile{path, field};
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

Result<PrinterCommand> BuildFirmwareCommand(const FirmwareFile& file) {
    UniqueFd fd(::open(file.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return Notice::Error("", file.path + ": " + OsReason(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) != file.length) {
        return InvalidFirmware(file.path + ": the file changed after it was checked");
    }
    PrinterCommand command = FirmwareCommandHead(file.length);
    try {
        command.resize(kFirmwareHeadSize + std::size_t{file.length});
    } catch (const std::bad_alloc&) {
        return Notice::Error("", file.path + ": not enough memory for the firmware image");
    }
    // One byte more than expected must meet the end of the file: a file that
    // grows while it is read is caught as well as one that shrinks.
    std::uint8_t extra = 0;
    const long long got = ReadUpTo(fd.get(), command.data() + kFirmwareHeadSize, file.length);
    if (got != static_cast<long long>(file.length) || ReadUpTo(fd.get(), &extra, 1) != 0) {
        return InvalidFirmware(file.path +
                               (got < 0 ? ": " + OsReason(errno) : ": the file changed after it was checked"));
    }
    return command;
}

}  // namespace kelvad
