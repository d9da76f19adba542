#include "download/logo_image.h"

#include <algorithm>
#include <vector>

#include "download/logo_dither.h"

namespace kelvad {

namespace {

constexpr const char* kLogoFailId = "PO_GSTR_DOWNLOAD_LOGO_ERR";

std::array<std::uint8_t, 256> BuildThresholds() {
    // The Bayer rule: [0], then each 2n matrix from four copies of the n one.
    std::array<int, 256> m{};
    for (int n = 1; n < 16; n *= 2) {
        std::array<int, 256> next{};
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const int v = 4 * m[i * 16 + j];
                next[i * 16 + j] = v;
                next[i * 16 + j + n] = v + 2;
                next[(i + n) * 16 + j] = v + 3;
                next[(i + n) * 16 + j + n] = v + 1;
            }
        }
        m = next;
    }
    std::array<std::uint8_t, 256> table{};
    for (int k = 0; k < 256; ++k) table[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(m[k]);
    // The printer's table holds 254 where the rule gives 255, so white never prints.
    table[15 * 16 + 0] = 254;
    return table;
}

// Rows come in file order, so the rows of a group of bands arrive one after
// another: their dots gather row-major, one row of bytes per band, and reach
// the column-major block a column's run of bytes at a time when the group is
// done, instead of a byte per column for every band.
constexpr std::size_t kBandsPerGroup = 8;

// Dithers each row as it arrives and sets its dots in the block.
class LogoBuilder : public BmpRowSink {
public:
    explicit LogoBuilder(LogoImage& logo) : logo_(logo) {}

    std::optional<Notice> Begin(const BmpInfo& info) override {
        info_ = info;
        logo_.width = info.width;
        logo_.height = info.height;
        logo_.widthDots = (static_cast<std::uint32_t>(info.width) + 7) / 8 * 8;
        logo_.heightDots = (static_cast<std::uint32_t>(info.height) + 7) / 8 * 8;
        const std::uint64_t blockBytes =
            kLogoBlockHeaderSize + std::uint64_t{logo_.widthDots} * std::uint64_t{logo_.heightDots} / 8;
        if (blockBytes > kLogoMemoryBytes) {
            return Notice::Error(kLogoFailId, std::to_string(info.width) + " x " + std::to_string(info.height) +
                                                  " pixels make a logo of " + std::to_string(blockBytes) +
                                                  " bytes, more than a printer's logo memory of " +
                                                  std::to_string(kLogoMemoryBytes) + " bytes holds");
        }
        const std::uint32_t xUnits = logo_.widthDots / 8;
        const std::uint32_t yUnits = logo_.heightDots / 8;
        columnBytes_ = yUnits;
        width_ = static_cast<std::size_t>(info.width);
        logo_.block.assign(kLogoBlockHeaderSize + std::size_t{logo_.widthDots} * yUnits, 0);
        logo_.block[0] = static_cast<std::uint8_t>(xUnits % 256);
        logo_.block[1] = static_cast<std::uint8_t>(xUnits / 256);
        logo_.block[2] = static_cast<std::uint8_t>(yUnits % 256);
        logo_.block[3] = static_cast<std::uint8_t>(yUnits / 256);
        gathered_.assign(kBandsPerGroup * width_, 0);
        // A colour's grey level is worked out once for its table entry, not
        // once for every pixel that names it.
        for (std::size_t i = 0; i < info.palette.size(); ++i) {
            greys_[i] = info.blackAndWhite ? info.palette[i].r : GreyLevel(info.palette[i]);
        }
        return std::nullopt;
    }

    void Row(std::int32_t y, std::span<const Rgb> pixels) override {
        const RowThresholds thresholds = ThresholdsOf(y);
        const std::uint8_t mask = MaskOf(y);
        std::uint8_t* gathered = BandOf(y);
        if (info_.blackAndWhite) {
            // The monochrome form: black or white by colour, so white never
            // speckles. Branch-free: whether a dot is set depends on the
            // picture, which the processor cannot guess.
            for (std::size_t x = 0; x < pixels.size(); ++x) {
                gathered[x] |= static_cast<std::uint8_t>(mask & -(thresholds[x % 16] >= pixels[x].r));
            }
        } else {
            DitherRgbRow(pixels, thresholds, mask, gathered);
        }
    }

    bool IndexRow(std::int32_t y, std::span<const std::uint8_t> indices) override {
        std::uint8_t* gathered = BandOf(y);
        DitherIndexRow(indices.data(), indices.size(), greys_, info_.palette.size(), ThresholdsOf(y), MaskOf(y),
                       gathered);
        return true;
    }

    bool StoredBgrRow(std::int32_t y, std::span<const std::uint8_t> bytes, std::size_t step) override {
        std::uint8_t* gathered = BandOf(y);
        DitherBgrRow(bytes.data(), step, width_, ThresholdsOf(y), MaskOf(y), gathered);
        return true;
    }

    // Writes the group gathered last into the block.
    void Flush() {
        if (!pending_) return;
        const std::size_t firstBand = group_ * kBandsPerGroup;
        const std::size_t bands = std::min(kBandsPerGroup, columnBytes_ - firstBand);
        std::uint8_t* column = logo_.block.data() + kLogoBlockHeaderSize + firstBand;
        const std::uint8_t* gathered = gathered_.data();
        const std::size_t width = width_;
        const std::size_t columnBytes = columnBytes_;
        for (std::size_t x = 0; x < width; ++x, column += columnBytes) {
            if (bands == kBandsPerGroup) {
                for (std::size_t band = 0; band < kBandsPerGroup; ++band) column[band] |= gathered[band * width + x];
            } else {
                for (std::size_t band = 0; band < bands; ++band) column[band] |= gathered[band * width + x];
            }
        }
        std::fill(gathered_.begin(), gathered_.end(), 0);
        pending_ = false;
    }

private:
    // Where row y's dots gather, once the group before it is in the block.
    std::uint8_t* BandOf(std::int32_t y) {
        const std::size_t band = static_cast<std::size_t>(y) / 8;
        if (band / kBandsPerGroup != group_) {
            Flush();
            group_ = band / kBandsPerGroup;
        }
        pending_ = true;
        return gathered_.data() + band % kBandsPerGroup * width_;
    }

    // Row y's sixteen thresholds, in the order the columns meet them.
    static RowThresholds ThresholdsOf(std::int32_t y) {
        const auto& t = DitherThresholds();
        const unsigned row = static_cast<unsigned>(y) % 16;
        RowThresholds thresholds{};
        for (unsigned column = 0; column < 16; ++column) thresholds[column] = t[column * 16 + row];
        return thresholds;
    }

    static std::uint8_t MaskOf(std::int32_t y) {
        return static_cast<std::uint8_t>(0x80u >> (static_cast<unsigned>(y) % 8));
    }

    LogoImage& logo_;
    BmpInfo info_;
    std::size_t columnBytes_ = 0;
    std::size_t width_ = 0;
    std::vector<std::uint8_t> gathered_;  // kBandsPerGroup rows of one byte per column
    std::size_t group_ = 0;
    bool pending_ = false;
    ColourGreys greys_{};  // of the colour table's entries
};

}  // namespace

const std::array<std::uint8_t, 256>& DitherThresholds() {
    static const std::array<std::uint8_t, 256> table = BuildThresholds();
    return table;
}

std::uint8_t GreyLevel(Rgb colour) {
    return static_cast<std::uint8_t>((colour.r * 0.30 + colour.g * 0.59) + colour.b * 0.11);
}

Result<LogoImage> ConvertLogo(ByteSource& source, const TransferControl& control) {
    LogoImage logo;
    LogoBuilder builder(logo);
    if (auto refusal = ReadBmp(source, builder, kLogoFailId, control)) return *refusal;
    builder.Flush();
    return logo;
}

Result<LogoImage> LoadLogoImage(const std::string& path, const TransferControl& control) {
    auto source = FileByteSource::Open(path, kLogoFailId);
    if (!source) return source.notice();
    auto logo = ConvertLogo(source.value(), control);
    if (!logo && logo.notice().messageId != kCancelledMessageId) {
        Notice notice = logo.notice();
        notice.detail = path + ": " + notice.detail;
        return notice;
    }
    return logo;
}

PrinterCommand LogoListHead(std::size_t count) {
    return {kFs, kDefineNvBitImage, static_cast<std::uint8_t>(count)};
}

}  // namespace kelvad
