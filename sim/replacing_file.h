#pragma once
// A file written under a fresh name beside its final one and renamed over it
// only when whole: a reader sees the old file or all of the new one, two
// writers never share a file, and a link planted at any name is never written
// through (the fresh name is created exclusively, and the rename replaces a
// link at the final name rather than following it).

#include <sys/types.h>

#include <string>

#include "common/bytes.h"

namespace kelvad::sim {

class ReplacingFile {
public:
    explicit ReplacingFile(std::string path, mode_t mode = 0644);
    // A file never committed leaves nothing behind.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Path() const { return path_; }
    // 0, or the errno of the first thing that failed so far.
    int Failure() const { return error_; }
    // The first failure stays: every later write is skipped and Commit reports it.
    void Write(ByteView bytes);
    void Write(const std::string& text);
    // Puts the whole file at its name: 0, or the errno of what failed.
    int Commit();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

// "path: reason" for a failed write.
std::string CannotWrite(const std::string& path, int error);

}  // namespace kelvad::sim
