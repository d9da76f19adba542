// libFuzzer target: the BMP reader and the logo conversion behind it, on
// arbitrary bytes. Built by fuzz/bmp_reader.sh; fuzz/replay_main.cpp runs the
// corpus through the same function in the normal test suite.

#include <cstddef>
#include <cstdint>

#include "download/logo_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvad::MemoryByteSource source(kelvad::ByteView(data, size));
    auto logo = kelvad::ConvertLogo(source);
    if (logo) {
        // Every dot of the block is addressable.
        volatile bool last = logo->Dot(logo->widthDots - 1, logo->heightDots - 1);
        (void)last;
    }
    return 0;
}
