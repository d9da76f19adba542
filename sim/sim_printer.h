#pragma once
// The virtual printer behind every link: it shows each decoded command as a
// line, keeps the stored settings (and their JSON file), and saves logos and
// firmware images.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sim/command_decoder.h"
#include "sim/printer_state.h"
#include "sim/printer_status.h"
#include "sim/save_folder.h"

namespace kelvad::sim {

class SimPrinter {
public:
    using LineOut = std::function<void(const std::string& line)>;
    // Sends bytes back to the sender on the link a request came from.
    using Reply = std::function<void(ByteView bytes)>;

    // `saveFolder` and `stateFile` may be empty: then nothing is saved there.
    SimPrinter(LineOut out, std::string saveFolder, std::string stateFile, PrinterState state = {},
               PrinterCondition condition = {});

    const PrinterState& State() const { return state_; }
    // A sink for one link; its lines start with `link` ("tcp#1 127.0.0.1:5000",
    // "serial", ...). Status requests are answered through `reply`, if given.
    std::unique_ptr<DecoderSink> SinkFor(std::string link, Reply reply = {});
    // A decoder for a link, reading text through the stored code page.
    std::unique_ptr<CommandDecoder> DecoderFor(DecoderSink& sink) const;
    void Say(const std::string& line) { out_(line); }

    const PrinterCondition& Condition() const { return condition_; }
    void SetCondition(const PrinterCondition& condition);

private:
    class LinkSink;
    void Store(const std::string& link, const DecodedCommand& command);
    void WriteStateFile();
    // The paper's dot width as the stored settings give it.
    std::uint32_t ReceiptDots() const;

    LineOut out_;
    std::optional<SaveFolder> folder_;
    std::string stateFile_;
    PrinterState state_;
    PrinterCondition condition_;
};

}  // namespace kelvad::sim
