// Replays the fuzz corpus of the search reply parser through the fuzz entry,
// with the ordinary compiler, so every seed (and every crash once found and
// added) is checked on each run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(SearchReplyCorpus, EveryInputPasses) {
    const std::filesystem::path corpus = std::filesystem::path(KELVAD_SOURCE_DIR) / "fuzz" / "search_reply_corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
        any = true;
    }
    EXPECT_TRUE(any) << "the seed corpus is empty";
}
