/*
 * Buffers incoming bytes in pending_ and repeatedly matches the front against vendor commands,
 * then against standard receipt commands and text, handing each match to the sink with its stream
 * offset. A matched command may open a payload stream (firmware, logos or skipped data). That
 * switches mode_, so the bytes that follow are counted or gathered instead of parsed, until the
 * declared amount has arrived. Bytes nothing matches collect into unknown runs, which are flushed
 * before the next command or once they reach 64 bytes. Feed, Pause and Finish differ in the
 * StreamEnd they pass and in what they flush; Finish also reports leftovers and resets for a new
 * stream.
 */
#include "sim/command_decoder.h"

#include <algorithm>
#include <string>

#include "download/logo_image.h"
#include "sim/decoded_text.h"
#include "sim/receipt_commands.h"
#include "sim/vendor_commands.h"

namespace kelvad::sim {

namespace {

// Unknown bytes are reported in runs of at most this many, so a long stretch
// of noise still shows while it arrives.
constexpr std::size_t kLongestUnknownRun = 64;
// An incomplete command is shown by its first bytes only; it may be an image.
constexpr std::size_t kLongestIncompleteShown = 32;

// ESC, FS, GS and 1F: an unmatched one is reported together with the byte after it.
bool IsCommandLead(std::uint8_t byte) {
    return byte == 0x1B || byte == 0x1C || byte == 0x1D || byte == 0x1F;
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace

// Whatever cannot be decoded yet stays in pending_ for the next Feed.
void CommandDecoder::Feed(ByteView bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    Decode(StreamEnd::Open);
}

// Unknown bytes are flushed here even when the run is shorter than 64 bytes.
void CommandDecoder::Pause() {
    Decode(StreamEnd::Paused);
    FlushUnknown();
}

void CommandDecoder::Finish() {
    Decode(StreamEnd::Closed);
    FlushUnknown();
    // A payload still open at the end is reported short. In Skip mode, for example, 100 bytes
    // declared and 60 received gives 40 missing.
    switch (mode_) {
        case Mode::Firmware:
            Emit(offset_, "Firmware image incomplete: " + Number(declared_) + " bytes declared, " + Number(received_) +
                              " received");
            sink_.FirmwareEnd(declared_, received_);
            break;
        case Mode::Logos:
            // Counts the four header bytes too. The data size is known only once all four header
            // bytes have arrived, so a logo with two header bytes reads "2 of 4".
            Emit(logoOffset_, "Logo " + Number(logo_.index + 1) + " of " + Number(logoCount_) +
                                  " incomplete: " + Number(logoHead_.size() + logoTaken_) + " of " +
                                  Number(4 + (logoHead_.size() == 4 ? logoSize_ : 0)) + " bytes received");
            break;
        case Mode::Skip:
            Emit(offset_, std::string(skipping_) + " incomplete: " + Number(declared_ - received_) + " bytes missing");
            break;
        case Mode::Commands:
            // These are bytes a command still waited for with the stream closed; more than 32 are
            // shown cut short, with the total count.
            if (start_ < pending_.size()) {
                const ByteView rest = Rest();
                Emit(offset_,
                     "Incomplete command at offset " + Number(offset_) + ": " +
                         (rest.size() <= kLongestIncompleteShown ? ToHex(rest)
                                                                 : ToHex(rest.first(kLongestIncompleteShown)) +
                                                                       " ... (" + Number(rest.size()) + " bytes)"));
            }
            break;
    }
    // State is reset before the sink hears Finished.
    Reset();
    sink_.Finished();
}

// Leaves receipt_ and text_ untouched, so text_ keeps the tables and converters it has built.
void CommandDecoder::Reset() {
    pending_.clear();
    start_ = 0;
    offset_ = 0;
    unknown_.clear();
    mode_ = Mode::Commands;
    declared_ = received_ = 0;
    logo_ = ReceivedLogo{};
    logoHead_.clear();
    logoCount_ = 0;
    logoSize_ = 0;
    // The selected code page outlives the end of a stream, as the printer's
    // does: a serial link "ends" at every pause.
    logoTaken_ = 0;
}

void CommandDecoder::Decode(StreamEnd end) {
    for (;;) {
        // If TakePayload leaves the mode unchanged, it has used every byte at hand, so decoding
        // stops.
        if (mode_ != Mode::Commands) {
            TakePayload();
            if (mode_ != Mode::Commands) break;
            continue;
        }
        const ByteView rest = Rest();
        if (rest.empty()) break;
        // Vendor commands are tried first, so they win over a receipt command made of the same
        // bytes. The vendor parser is told only whether the stream is closed.
        ParseStep step = ParseVendorCommand(rest, end == StreamEnd::Closed);
        if (step.kind == ParseStep::Kind::NoMatch) step = ParseReceiptCommand(rest, end, receipt_, text_);
        // At the end, Finish reports what is still waiting as incomplete.
        if (step.kind == ParseStep::Kind::NeedMore) break;
        if (step.kind == ParseStep::Kind::NoMatch) {
            // An escape byte and the letter after it go together.
            AddUnknown(IsCommandLead(rest[0]) && rest.size() >= 2 ? 2 : 1);
            continue;
        }
        FlushUnknown();
        // The offset and bytes are filled in here, from the front of rest, so the parsers need not
        // track stream position.
        step.command.offset = offset_;
        step.command.bytes = rest.first(step.length);
        sink_.Command(step.command);
        Consume(step.length);
        // Started after Consume, so the payload begins right after the command and offset_ marks
        // its first byte.
        if (step.stream) StartStream(*step.stream);
    }
    // Consumed bytes are erased only once more than 4096 of them make up over half the buffer, so
    // the buffer is not shifted after every command. For example, start_ 5000 of 9000 compacts,
    // while 5000 of 12000 waits.
    if (start_ > 4096 && start_ * 2 > pending_.size()) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

// For logos, declared_ holds the logo count rather than a byte count.
void CommandDecoder::StartStream(const StreamStart& stream) {
    declared_ = stream.count;
    received_ = 0;
    switch (stream.kind) {
        case StreamStart::Kind::Firmware:
            mode_ = Mode::Firmware;
            sink_.FirmwareStart(declared_);
            break;
        case StreamStart::Kind::Skip:
            mode_ = Mode::Skip;
            skipping_ = stream.what;
            break;
        case StreamStart::Kind::Logos:
            logoCount_ = static_cast<std::size_t>(stream.count);
            logo_ = ReceivedLogo{};
            logo_.count = logoCount_;
            logoHead_.clear();
            logoOffset_ = offset_;
            // A list of zero logos opens no payload.
            mode_ = logoCount_ > 0 ? Mode::Logos : Mode::Commands;
            break;
    }
}

void CommandDecoder::TakePayload() {
    if (mode_ == Mode::Logos) {
        TakeLogoBytes();
        return;
    }
    const ByteView rest = Rest();
    // Takes no more than is still owed, so any bytes after the payload stay for command parsing.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), declared_ - received_));
    if (mode_ == Mode::Firmware && take > 0) sink_.FirmwareData(rest.first(take));
    received_ += take;
    Consume(take);
    if (received_ < declared_) return;
    if (mode_ == Mode::Firmware) {
        // offset_ is now just past the payload, so subtracting declared_ gives the payload's first
        // byte.
        Emit(offset_ - declared_,
             "Firmware image: " + Number(declared_) + " bytes declared, " + Number(received_) + " received");
        sink_.FirmwareEnd(declared_, received_);
    }
    mode_ = Mode::Commands;
}

void CommandDecoder::TakeLogoBytes() {
    for (;;) {
        ByteView rest = Rest();
        if (logoHead_.size() < 4) {
            const std::size_t take = std::min(rest.size(), 4 - logoHead_.size());
            logoHead_.insert(logoHead_.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(take));
            Consume(take);
            if (logoHead_.size() < 4) return;
            // The header holds two 16-bit counts, columns then rows, in 8-dot units. For example,
            // 2 columns and 3 rows give 16 x 24 dots and 48 data bytes.
            const std::uint64_t columns = Low16(ByteView(logoHead_).first(2));
            const std::uint64_t rows = Low16(ByteView(logoHead_).subspan(2, 2));
            logo_.widthDots = static_cast<std::uint32_t>(columns * 8);
            logo_.heightDots = static_cast<std::uint32_t>(rows * 8);
            logoSize_ = columns * rows * 8;
            logoTaken_ = 0;
            rest = Rest();
        }
        // Gathered as it arrives, never reserved from the declared size; a
        // block no printer's logo memory holds is counted, not kept (its
        // 16-bit sizes can declare 34 GB).
        const bool fits = kLogoBlockHeaderSize + logoSize_ <= kLogoMemoryBytes;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), logoSize_ - logoTaken_));
        if (fits) logo_.dots.insert(logo_.dots.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(take));
        logoTaken_ += take;
        Consume(take);
        // A logo still short waits for the next Feed; logoTaken_ carries the count across calls.
        if (logoTaken_ < logoSize_) return;
        const std::string name = "Logo " + Number(logo_.index + 1) + " of " + Number(logoCount_) + ": " +
                                 Number(logo_.widthDots) + " x " + Number(logo_.heightDots) + " dots";
        if (fits) {
            Emit(logoOffset_, name);
            sink_.Logo(logo_);
        } else {
            Emit(logoOffset_, name + ", " + Number(kLogoBlockHeaderSize + logoSize_) +
                                  " bytes: not stored, more than the logo memory of " + Number(kLogoMemoryBytes) +
                                  " bytes");
        }
        // The next logo starts fresh at the current offset; after the last one, command parsing
        // resumes.
        const std::size_t next = logo_.index + 1;
        logo_ = ReceivedLogo{};
        logo_.index = next;
        logo_.count = logoCount_;
        logoHead_.clear();
        logoOffset_ = offset_;
        if (next == logoCount_) {
            mode_ = Mode::Commands;
            return;
        }
    }
}

void CommandDecoder::AddUnknown(std::size_t count) {
    // The run's offset comes from its first byte, so a run built over several calls keeps its
    // start.
    if (unknown_.empty()) unknownOffset_ = offset_;
    const ByteView rest = Rest();
    unknown_.insert(unknown_.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count));
    Consume(count);
    // A run can reach 65 bytes, because an escape pair may be added to 63.
    if (unknown_.size() >= kLongestUnknownRun) FlushUnknown();
}

void CommandDecoder::FlushUnknown() {
    if (unknown_.empty()) return;
    Emit(unknownOffset_, "Unknown bytes at offset " + Number(unknownOffset_) + ": " + ToHex(unknown_));
    unknown_.clear();
}

// Lines made here carry only an offset and text, with no command bytes.
void CommandDecoder::Emit(std::uint64_t offset, std::string text) {
    DecodedCommand command;
    command.offset = static_cast<std::size_t>(offset);
    command.text = std::move(text);
    sink_.Command(command);
}

// start_ indexes pending_ and returns to 0 on compaction; offset_ counts the whole stream and only
// Reset clears it.
void CommandDecoder::Consume(std::size_t count) {
    start_ += count;
    offset_ += count;
}

}  // namespace kelvad::sim
