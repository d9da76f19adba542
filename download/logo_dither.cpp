#include "download/logo_dither.h"

#include "download/logo_image.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define KELVAD_DITHER_SSSE3 1
#include <immintrin.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvad {

namespace {

// Why integers give the formula's answer: 30 r + 59 g + 11 b is exactly 100
// times the real value of (r x 0.30 + g x 0.59) + b x 0.11, and the double
// sum strays from that real value by less than 1e-12. A non-multiple of 100
// lies at least 0.01 from a whole number, so the double truncates to the same
// integer as the hundredths divided by 100. Only at a multiple of 100 can the
// double land a hair below the whole number (128, 128, 128 gives 127); there
// the formula itself decides. So a pixel prints under threshold T when its
// hundredths are below 100 (T + 1), and at exactly 100 (T + 1) when the
// formula's grey is T.
constexpr unsigned kRedWeight = 30;
constexpr unsigned kGreenWeight = 59;
constexpr unsigned kBlueWeight = 11;

using RowLimits = std::array<std::uint16_t, 16>;

RowLimits LimitsOf(const RowThresholds& thresholds) {
    RowLimits limits{};
    for (std::size_t k = 0; k < limits.size(); ++k) limits[k] = static_cast<std::uint16_t>(100 * (thresholds[k] + 1));
    return limits;
}

bool PrintsAtLimit(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t threshold) {
    return GreyLevel(Rgb{r, g, b}) <= threshold;
}

bool Prints(std::uint8_t r, std::uint8_t g, std::uint8_t b, unsigned limit, std::uint8_t threshold) {
    const unsigned hundredths = kRedWeight * r + kGreenWeight * g + kBlueWeight * b;
    if (hundredths == limit) [[unlikely]]
        return PrintsAtLimit(r, g, b, threshold);
    return hundredths < limit;
}

void DitherBgrFrom(std::size_t x, const std::uint8_t* bgr, std::size_t step, std::size_t width,
                   const RowThresholds& thresholds, const RowLimits& limits, std::uint8_t mask, std::uint8_t* dots) {
    for (const std::uint8_t* pixel = bgr + x * step; x < width; ++x, pixel += step) {
        const std::size_t k = x % 16;
        // Branch-free: whether a dot is set depends on the picture, which the
        // processor cannot guess.
        dots[x] |= static_cast<std::uint8_t>(mask & -Prints(pixel[2], pixel[1], pixel[0], limits[k], thresholds[k]));
    }
}

#ifdef KELVAD_DITHER_SSSE3

#define KELVAD_SSSE3 __attribute__((target("ssse3")))

// Eight pixels at a time: two 16-byte loads, byte shuffles that pair each
// pixel's blue and green and widen its red, and 16-bit arithmetic (the
// hundredths stay below 25 600). Gives 0xFFFF for each pixel that prints.
template <std::size_t Step>
class EightPixels {
public:
    KELVAD_SSSE3 EightPixels()
        : blueGreenLow_(
              _mm_setr_epi8(0, 1, s, s + 1, 2 * s, 2 * s + 1, 3 * s, 3 * s + 1, -1, -1, -1, -1, -1, -1, -1, -1)),
          blueGreenHigh_(_mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, o, o + 1, o + s, o + s + 1, o + 2 * s,
                                       o + 2 * s + 1, o + 3 * s, o + 3 * s + 1)),
          redLow_(_mm_setr_epi8(2, -1, s + 2, -1, 2 * s + 2, -1, 3 * s + 2, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
          redHigh_(_mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, o + 2, -1, o + s + 2, -1, o + 2 * s + 2, -1,
                                 o + 3 * s + 2, -1)),
          blueGreenWeights_(_mm_set1_epi16(static_cast<short>(kBlueWeight | kGreenWeight << 8))),
          redWeight_(_mm_set1_epi16(kRedWeight)) {}

    KELVAD_SSSE3 __m128i Prints(const std::uint8_t* pixels, __m128i limits, const std::uint8_t* thresholds) const {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + kSecond));
        const __m128i blueGreen =
            _mm_or_si128(_mm_shuffle_epi8(first, blueGreenLow_), _mm_shuffle_epi8(second, blueGreenHigh_));
        const __m128i red = _mm_or_si128(_mm_shuffle_epi8(first, redLow_), _mm_shuffle_epi8(second, redHigh_));
        const __m128i hundredths =
            _mm_add_epi16(_mm_maddubs_epi16(blueGreen, blueGreenWeights_), _mm_mullo_epi16(red, redWeight_));
        const __m128i prints = _mm_cmplt_epi16(hundredths, limits);
        const int ties = _mm_movemask_epi8(_mm_cmpeq_epi16(hundredths, limits));
        if (ties == 0) [[likely]]
            return prints;
        alignas(16) std::int16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), prints);
        for (std::size_t k = 0; k < 8; ++k) {
            if (!(ties >> (2 * k) & 1)) continue;
            const std::uint8_t* pixel = pixels + k * Step;
            lanes[k] = PrintsAtLimit(pixel[2], pixel[1], pixel[0], thresholds[k]) ? -1 : 0;
        }
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }

private:
    static_assert(Step == 3 || Step == 4);
    static constexpr char s = Step;
    // The second load starts here, within the 8 x Step bytes of the pixels,
    // so neither load reads past them; its first whole pixel (pixel 4) is at `o`.
    static constexpr std::size_t kSecond = Step == 3 ? 8 : 16;
    static constexpr char o = static_cast<char>(4 * Step - kSecond);

    __m128i blueGreenLow_, blueGreenHigh_, redLow_, redHigh_, blueGreenWeights_, redWeight_;
};

// Sixteen pixels (a full row of the threshold table) per round.
template <std::size_t Step>
KELVAD_SSSE3 void DitherBgrSsse3(const std::uint8_t* bgr, std::size_t width, const RowThresholds& thresholds,
                                 const RowLimits& limits, std::uint8_t mask, std::uint8_t* dots) {
    const EightPixels<Step> eight;
    const __m128i leftLimits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(limits.data()));
    const __m128i rightLimits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(limits.data() + 8));
    const __m128i maskBytes = _mm_set1_epi8(static_cast<char>(mask));
    std::size_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const std::uint8_t* pixels = bgr + x * Step;
        const __m128i left = eight.Prints(pixels, leftLimits, thresholds.data());
        const __m128i right = eight.Prints(pixels + 8 * Step, rightLimits, thresholds.data() + 8);
        const __m128i newDots = _mm_and_si128(_mm_packs_epi16(left, right), maskBytes);
        __m128i* out = reinterpret_cast<__m128i*>(dots + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), newDots));
    }
    DitherBgrFrom(x, bgr, Step, width, thresholds, limits, mask, dots);
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// A table of at most 16 colours fits one register: a byte shuffle looks up
// sixteen greys at once. Returns where it stopped (the last round's pixels
// that do not fill sixteen are left).
KELVAD_SSSE3 std::size_t DitherSixteenColoursSsse3(const std::uint8_t* indices, std::size_t width,
                                                   const ColourGreys& greys, const RowThresholds& thresholds,
                                                   std::uint8_t mask, std::uint8_t* dots) {
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(greys.data()));
    const __m128i limits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(thresholds.data()));
    const __m128i maskBytes = _mm_set1_epi8(static_cast<char>(mask));
    std::size_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i grey = _mm_shuffle_epi8(table, _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x)));
        const __m128i prints = _mm_cmpeq_epi8(_mm_max_epu8(limits, grey), limits);
        __m128i* out = reinterpret_cast<__m128i*>(dots + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), _mm_and_si128(prints, maskBytes)));
    }
    return x;
}

#endif

}  // namespace

void DitherBgrRow(const std::uint8_t* bgr, std::size_t step, std::size_t width, const RowThresholds& thresholds,
                  std::uint8_t mask, std::uint8_t* dots) {
#ifdef KELVAD_DITHER_SSSE3
    if (HasSsse3()) {
        const RowLimits limits = LimitsOf(thresholds);
        if (step == 3) return DitherBgrSsse3<3>(bgr, width, thresholds, limits, mask, dots);
        if (step == 4) return DitherBgrSsse3<4>(bgr, width, thresholds, limits, mask, dots);
    }
#endif
    DitherBgrRowPortable(bgr, step, width, thresholds, mask, dots);
}

void DitherBgrRowPortable(const std::uint8_t* bgr, std::size_t step, std::size_t width, const RowThresholds& thresholds,
                          std::uint8_t mask, std::uint8_t* dots) {
    DitherBgrFrom(0, bgr, step, width, thresholds, LimitsOf(thresholds), mask, dots);
}

void DitherIndexRow(const std::uint8_t* indices, std::size_t width, const ColourGreys& greys, std::size_t colours,
                    const RowThresholds& thresholds, std::uint8_t mask, std::uint8_t* dots) {
    std::size_t x = 0;
#ifdef KELVAD_DITHER_SSSE3
    if (colours <= 16 && HasSsse3()) x = DitherSixteenColoursSsse3(indices, width, greys, thresholds, mask, dots);
#endif
#ifdef __SSE2__
    // Sixteen pixels a round, one row of the threshold table: the greys are
    // looked up one by one, then compared at once (a threshold is at least
    // the grey where the larger of the two is the threshold).
    const __m128i limits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(thresholds.data()));
    const __m128i maskBytes = _mm_set1_epi8(static_cast<char>(mask));
    alignas(16) std::uint8_t round[16];
    for (; x + 16 <= width; x += 16) {
        for (std::size_t k = 0; k < 16; ++k) round[k] = greys[indices[x + k]];
        const __m128i grey = _mm_load_si128(reinterpret_cast<const __m128i*>(round));
        const __m128i prints = _mm_cmpeq_epi8(_mm_max_epu8(limits, grey), limits);
        __m128i* out = reinterpret_cast<__m128i*>(dots + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), _mm_and_si128(prints, maskBytes)));
    }
#endif
    for (; x < width; ++x) {
        dots[x] |= static_cast<std::uint8_t>(mask & -(thresholds[x % 16] >= greys[indices[x]]));
    }
}

void DitherRgbRow(std::span<const Rgb> pixels, const RowThresholds& thresholds, std::uint8_t mask, std::uint8_t* dots) {
    const RowLimits limits = LimitsOf(thresholds);
    for (std::size_t x = 0; x < pixels.size(); ++x) {
        const std::size_t k = x % 16;
        const Rgb c = pixels[x];
        dots[x] |= static_cast<std::uint8_t>(mask & -Prints(c.r, c.g, c.b, limits[k], thresholds[k]));
    }
}

}  // namespace kelvad
