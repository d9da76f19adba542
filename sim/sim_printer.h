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
#include "sim/save_folder.h"

namespace kelvad::sim {

class SimPrinter {
public:
    using LineOut = std::function<void(const std::string& line)>;

    // `saveFolder` and `stateFile` may be empty: then nothing is saved there.
    SimPrinter(LineOut out, std::string saveFolder, std::string stateFile, PrinterState state = {});

    const PrinterState& State() const { return state_; }
    // A sink for one link; its lines start with `link` ("tcp", "serial", ...).
    std::unique_ptr<DecoderSink> SinkFor(std::string link);
    void Say(const std::string& line) { out_(line); }

private:
    class LinkSink;
    void Store(const std::string& link, const DecodedCommand& command);
    void WriteStateFile();

    LineOut out_;
    std::optional<SaveFolder> folder_;
    std::string stateFile_;
    PrinterState state_;
};

}  // namespace kelvad::sim
