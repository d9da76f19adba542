#pragma once
// Turns the byte stream a printer receives into one plain-words line per
// command. Bytes may arrive split anywhere; bytes that start no known command
// are reported as unknown with their offset, and reading goes on after them.

#include <cstdint>
#include <vector>

#include "common/bytes.h"
#include "sim/code_page_text.h"
#include "sim/decoded_command.h"
#include "sim/receipt_commands.h"

namespace kelvad::sim {

struct ReceivedLogo {
    std::size_t index = 0;  // 0-based, in list order
    std::size_t count = 0;
    std::uint32_t widthDots = 0;
    std::uint32_t heightDots = 0;
    // Column by column, PH / 8 bytes a column, the top dot in the high bit.
    PrinterCommand dots;
};

class DecoderSink {
public:
    virtual ~DecoderSink() = default;
    virtual void Command(const DecodedCommand& command) = 0;
    virtual void FirmwareStart(std::uint64_t /*declared*/) {}
    virtual void FirmwareData(ByteView /*bytes*/) {}
    // Also when the stream ended early: then `received` < `declared`.
    virtual void FirmwareEnd(std::uint64_t /*declared*/, std::uint64_t /*received*/) {}
    virtual void Logo(const ReceivedLogo& /*logo*/) {}
    // The stream has ended and everything in it was handed on.
    virtual void Finished() {}
};

class CommandDecoder {
public:
    // Text is read through `codePage` until the stream selects another.
    explicit CommandDecoder(DecoderSink& sink, std::uint8_t codePage = 0) : sink_(sink) {
        receipt_.startCodePage = receipt_.codePage = codePage;
    }

    void Feed(ByteView bytes);
    // The sender has gone quiet: text and unknown bytes that wait for more are
    // shown now; a command still missing bytes keeps waiting.
    void Pause();
    // The stream has ended: what is still waiting is read in its short form
    // or reported as incomplete. The decoder starts afresh at offset 0.
    void Finish();

private:
    enum class Mode { Commands, Firmware, Logos, Skip };

    void Reset();
    void Decode(StreamEnd end);
    void TakePayload();
    void TakeLogoBytes();
    void StartStream(const StreamStart& stream);
    void AddUnknown(std::size_t count);
    void FlushUnknown();
    void Emit(std::uint64_t offset, std::string text);
    void Consume(std::size_t count);
    ByteView Rest() const { return ByteView(pending_).subspan(start_); }

    DecoderSink& sink_;
    PrinterCommand pending_;
    std::size_t start_ = 0;
    std::uint64_t offset_ = 0;  // stream offset of pending_[start_]

    PrinterCommand unknown_;
    std::uint64_t unknownOffset_ = 0;

    Mode mode_ = Mode::Commands;
    std::uint64_t declared_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t logoOffset_ = 0;
    ReceivedLogo logo_;
    std::size_t logoCount_ = 0;
    PrinterCommand logoHead_;
    std::uint64_t logoSize_ = 0;
    const char* skipping_ = "";

    ReceiptMode receipt_;
    CodePageText text_;
    std::uint64_t logoTaken_ = 0;  // of logoSize_, whether kept or not
};

}  // namespace kelvad::sim
