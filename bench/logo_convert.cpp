// The logo conversion alone, for bench/logo_bench.sh: converts each .bmp
// given and writes what a logo download puts on the wire (1C 71 n, then each
// image block) to standard output as bytes. It links only what it calls, so
// its wall time is the conversion's and not that of loading the link
// libraries (CUPS and all it pulls in) that kelvad-printer's other commands
// need.
//
//   logo_convert FILE... > OUT

#include <cstdio>
#include <string>

#include "download/logo_image.h"

namespace {

bool Write(const kelvad::PrinterCommand& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc - 1 > 64) {
        std::fprintf(stderr, "usage: logo_convert FILE... (1 to 64 files) > OUT\n");
        return 2;
    }
    if (!Write(kelvad::LogoListHead(static_cast<std::size_t>(argc - 1)))) return 1;
    for (int i = 1; i < argc; ++i) {
        auto logo = kelvad::LoadLogoImage(argv[i]);
        if (!logo) {
            std::fprintf(stderr, "logo_convert: %s: %s\n", logo.notice().Text().c_str(), logo.notice().detail.c_str());
            return 1;
        }
        if (!Write(logo->block)) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
