#include "sim/sim_printer.h"

#include <cstdio>
#include <fstream>

namespace kelvad::sim {

class SimPrinter::LinkSink : public DecoderSink {
public:
    LinkSink(SimPrinter& printer, std::string link) : printer_(printer), link_(std::move(link)) {}

    void Command(const DecodedCommand& command) override { printer_.Store(link_, command); }
    void FirmwareStart(std::uint64_t) override {
        if (printer_.folder_) Say(printer_.folder_->StartFirmware());
    }
    void FirmwareData(ByteView bytes) override {
        if (printer_.folder_) printer_.folder_->FirmwareData(bytes);
    }
    void FirmwareEnd(std::uint64_t declared, std::uint64_t received) override {
        printer_.state_.Set("firmwareDeclaredBytes", std::to_string(declared));
        printer_.state_.Set("firmwareReceivedBytes", std::to_string(received));
        printer_.WriteStateFile();
        if (printer_.folder_) Say(printer_.folder_->EndFirmware());
    }
    void Logo(const ReceivedLogo& logo) override {
        printer_.state_.Set("logoCount", std::to_string(logo.count));
        printer_.WriteStateFile();
        if (printer_.folder_) Say(printer_.folder_->SaveLogo(logo));
    }

private:
    void Say(const std::string& text) { printer_.out_(link_ + ": " + text); }

    SimPrinter& printer_;
    std::string link_;
};

SimPrinter::SimPrinter(LineOut out, std::string saveFolder, std::string stateFile, PrinterState state)
    : out_(std::move(out)), stateFile_(std::move(stateFile)), state_(std::move(state)) {
    if (!saveFolder.empty()) folder_.emplace(std::move(saveFolder));
}

std::unique_ptr<DecoderSink> SimPrinter::SinkFor(std::string link) {
    return std::make_unique<LinkSink>(*this, std::move(link));
}

void SimPrinter::Store(const std::string& link, const DecodedCommand& command) {
    out_(link + ": " + command.text);
    if (command.settings.empty()) return;
    const auto ipBefore = state_.Get("ip");
    state_.Apply(command.settings);
    const auto ipAfter = state_.Get("ip");
    if (ipAfter != ipBefore) {
        out_(link + ": The printer's IP address is now " + ipAfter.value_or("") +
             "; the virtual printer keeps listening where it is");
    }
    WriteStateFile();
}

void SimPrinter::WriteStateFile() {
    if (stateFile_.empty()) return;
    // Written beside and renamed, so a reader never sees half a file.
    const std::string partial = stateFile_ + ".part";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << state_.ToJson();
        file.close();
        if (!file) {
            out_("Cannot write " + stateFile_);
            return;
        }
    }
    if (std::rename(partial.c_str(), stateFile_.c_str()) != 0) out_("Cannot write " + stateFile_);
}

}  // namespace kelvad::sim
