#include "sim/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/file_descriptor.h"

namespace kelvad::sim {

namespace {

std::string TemporaryPattern(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path, mode_t mode) : path_(std::move(path)) {
    // mkostemp creates with O_EXCL, which never follows a link at the name.
    temporary_ = TemporaryPattern(path_);
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        temporary_.clear();
        return;
    }
    if (::fchmod(fd_, mode) != 0) error_ = errno;
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacingFile::Write(ByteView bytes) {
    if (error_ == 0 && fd_ >= 0) error_ = WriteAll(fd_, bytes.data(), bytes.size());
}

void ReplacingFile::Write(const std::string& text) {
    Write(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int ReplacingFile::Commit() {
    if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
    // No fsync: the printer is played for tests and trials, where a power cut
    // costing the newest file matters less than a disk flush per setting.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (error_ == 0 && closed != 0) error_ = errno;
    if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ == 0) temporary_.clear();
    return error_;
}

std::string CannotWrite(const std::string& path, int error) {
    return "Cannot write " + path + ": " + std::strerror(error);
}

}  // namespace kelvad::sim
