#pragma once
// The program's own .bmp reader: BITMAPCOREHEADER (OS/2 1.x), the OS/2 2.x
// header and BITMAPINFOHEADER through V5; 1, 2, 4, 8, 16, 24 and 32 bits per
// pixel; colour tables; RLE4 and RLE8; bit-field masks; rows stored
// bottom-up or top-down.
//
// Rows are handed out one at a time, in the order the file stores them, so
// memory stays at a read's worth of rows whatever the image size. Nothing is
// allocated from a header's claims before they are checked against the
// file's size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/notice.h"
#include "common/transfer.h"
#include "download/byte_source.h"

namespace kelvad {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct BmpInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    // A 1-bit image whose colour table holds only pure black and pure white:
    // the monochrome form, whose pixels are black or white by colour.
    bool blackAndWhite = false;
    // The colour table of an image of 1 to 8 bits per pixel (empty for the
    // others); valid until ReadBmp returns.
    std::span<const Rgb> palette;
};

class BmpRowSink {
public:
    virtual ~BmpRowSink() = default;
    // Once, after the header has been checked. A notice refuses the image.
    virtual std::optional<Notice> Begin(const BmpInfo& info) = 0;
    // Every row exactly once; `y` counts from the top.
    virtual void Row(std::int32_t y, std::span<const Rgb> pixels) = 0;
    // Offers a row of pixels as blue, green, red (and a byte of no colour
    // when `step` is 4), `step` bytes apart, width x step bytes: 24- and
    // 32-bit rows as the file stores them, 16-bit and other bit-field rows
    // widened to 8 bits a channel. A sink that takes them as they are saves
    // the conversion and returns true; otherwise the row comes through Row.
    virtual bool StoredBgrRow(std::int32_t /*y*/, std::span<const std::uint8_t> /*bytes*/, std::size_t /*step*/) {
        return false;
    }
    // Offers a row of an image with a colour table (compressed or not) as one
    // index into `BmpInfo::palette` per pixel, each already checked to lie
    // inside it. A sink that looks a colour up once per table entry instead
    // of once per pixel returns true; otherwise the row comes through Row.
    virtual bool IndexRow(std::int32_t /*y*/, std::span<const std::uint8_t> /*indices*/) { return false; }
};

// Reads the whole image into `sink`. A refusal names the reason in the
// notice's detail under `failureId`; rows handed out before it are void. The
// control's cancel flag is looked at between rows (between codes of
// compressed data): a cancel ends the reading with "Cancelled".
std::optional<Notice> ReadBmp(ByteSource& source, BmpRowSink& sink, const char* failureId,
                              const TransferControl& control = {});

}  // namespace kelvad
