/*
 * Tests SnapshotFile, which turns an open descriptor into a FileSnapshot: a descriptor holding a
 * copy of the file's whole content, the copy's size, and a refusal text when no copy is made.
 * Files are written with Overwrite, the original is changed after or during the copy, and ReadAll
 * reads the copy back for a byte comparison. A copy must match one version of the file and refuse
 * writes and truncation. Non-regular files and content that changed mid-read are refused.
 */
#include "link/file_snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

// Byte i is seed plus i modulo 251. Each 4096-byte block therefore starts 80 bytes further along
// the cycle than the one before, so shifted or repeated blocks in a copy show up. Two seeds such
// as 'a' and 'z' differ at every byte.
std::string Content(std::size_t size, char seed) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return text;
}

// Writes at offset 0 without O_TRUNC, so content of the same size replaces the bytes in place and
// the file never becomes shorter in between.
void Overwrite(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, content.data(), content.size(), 0), static_cast<ssize_t>(content.size()));
    ::close(fd);
}

// Reads from the descriptor's current position until read returns 0 at the end or -1.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(FileSnapshot, TheCopyIsTheFileAsItWasSealedAgainstChange) {
    test::TempMachineSettings folder;
    const std::string path = folder.folder() + "/image.bin";
    const std::string original = Content(3 * 1024 * 1024 + 17, 'a');  // several copy steps
    Overwrite(path, original);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The position is moved off the start to show that the copy is still taken from byte 0.
    ASSERT_EQ(::lseek(fd, 1000, SEEK_SET), 1000);  // copied from the start whatever the position
    FileSnapshot snapshot = SnapshotFile(fd);
    ::close(fd);
    ASSERT_TRUE(snapshot.fd.valid()) << snapshot.refusal;
    EXPECT_EQ(snapshot.size, original.size());

    Overwrite(path, Content(original.size(), 'z'));
    ::truncate(path.c_str(), 10);
    EXPECT_TRUE(ReadAll(snapshot.fd.get()) == original);
    const char byte = 'x';
    // The error is EPERM rather than the EBADF a descriptor opened without write access would
    // give.
    EXPECT_EQ(::pwrite(snapshot.fd.get(), &byte, 1, 0), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_NE(::ftruncate(snapshot.fd.get(), 0), 0);
}

TEST(FileSnapshot, AnythingButARegularFileIsRefused) {
    test::TempMachineSettings folder;
    const std::string fifo = folder.folder() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets opening a FIFO for reading return without waiting for a writer.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const FileSnapshot snapshot = SnapshotFile(fd);
    ::close(fd);
    EXPECT_FALSE(snapshot.fd.valid());
    EXPECT_EQ(snapshot.refusal, "not a regular file");
}

// A file rewritten again and again while it is copied: every copy is refused
// or is one whole version, never a mix.
TEST(FileSnapshot, AFileRewrittenWhileItIsCopiedGivesOneWholeVersionOrNone) {
    test::TempMachineSettings folder;
    const std::string path = folder.folder() + "/image.bin";
    // Both versions are the same size, so each rewrite changes bytes in place and a copy taken
    // mid-rewrite could hold part of each.
    const std::string first = Content(2 * 1024 * 1024, 'a'), second = Content(2 * 1024 * 1024, 'q');
    Overwrite(path, first);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int round = 0; !stop && round < 100000; ++round) Overwrite(path, round % 2 ? first : second);
    });
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        FileSnapshot snapshot = SnapshotFile(fd);
        ::close(fd);
        if (!snapshot.fd.valid()) {
            // rfind at position 0 tests whether the refusal begins with this text.
            EXPECT_EQ(snapshot.refusal.rfind("it was changed while it was read", 0), 0u) << snapshot.refusal;
            continue;
        }
        const std::string copy = ReadAll(snapshot.fd.get());
        EXPECT_TRUE(copy == first || copy == second) << "a copy mixes two versions";
    }
    // The writer stops after the 20 attempts, or on its own after 100000 rounds.
    stop = true;
    writer.join();
}

}  // namespace
}  // namespace kelvad
