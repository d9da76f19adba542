#pragma once
// Where a file reader takes its bytes from: a file read piece by piece (so a
// reader never needs the whole file in memory) or bytes already in memory
// (tests, the fuzz target).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "common/file_descriptor.h"
#include "common/result.h"

namespace kelvad {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies `size` bytes from `offset`; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(ByteView bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;

private:
    ByteView bytes_;
};

class FileByteSource : public ByteSource {
public:
    // The open file, or a notice with the system's reason (message id `failureId`).
    static Result<FileByteSource> Open(const std::string& path, const char* failureId);

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;
    int Fd() const { return fd_->get(); }

private:
    FileByteSource(int fd, std::uint64_t size);
    std::shared_ptr<UniqueFd> fd_;
    std::uint64_t size_ = 0;
};

}  // namespace kelvad
