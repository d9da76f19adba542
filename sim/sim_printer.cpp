/*
 * Connects decoders to one shared printer. Each link gets a LinkSink that passes every decoded
 * command to SimPrinter, which logs it, applies its settings to a single PrinterState and rewrites
 * the state file. The sink also answers status requests with the current condition and hands
 * receipts, logos and firmware to the save folder when there is one. Sinks hold a reference to
 * their SimPrinter, which therefore has to outlive them.
 */
#include "sim/sim_printer.h"

#include <cstdio>
#include <fstream>

#include "sim/code_page_names.h"

namespace kelvad::sim {

class SimPrinter::LinkSink : public DecoderSink {
public:
    LinkSink(SimPrinter& printer, std::string link, Reply reply)
        : printer_(printer), link_(std::move(link)), reply_(std::move(reply)) {
        // A receipt picture is kept only when there is a save folder; its dot width comes from the
        // paper width stored when the sink is made.
        if (printer_.folder_) picture_.emplace(printer_.ReceiptDots());
    }

    void Command(const DecodedCommand& command) override {
        printer_.Store(link_, command);
        if (command.status) Answer(*command.status);
        // When Take reports the receipt done, it is saved and cleared, so the next receipt on this
        // link starts empty.
        if (picture_ && picture_->Take(command)) SaveReceipt();
    }
    // A job ends with its connection, or with a cut.
    void Finished() override {
        // An empty picture is not saved, so a link that printed nothing leaves no receipt file.
        if (picture_ && !picture_->Empty()) SaveReceipt();
    }
    void FirmwareStart(std::uint64_t) override {
        // Without a save folder no FirmwareSave exists, so the data is dropped, but FirmwareEnd
        // still stores the byte counts.
        if (!printer_.folder_) return;
        firmware_ = printer_.folder_->StartFirmware();
        Say(firmware_->StartLine());
    }
    void FirmwareData(ByteView bytes) override {
        if (firmware_) firmware_->Data(bytes);
    }
    void FirmwareEnd(std::uint64_t declared, std::uint64_t received) override {
        // Both counts are stored whether or not the image was saved, and the state file is written
        // at once.
        printer_.state_.Set("firmwareDeclaredBytes", std::to_string(declared));
        printer_.state_.Set("firmwareReceivedBytes", std::to_string(received));
        printer_.WriteStateFile();
        if (firmware_) Say(firmware_->End());
        // Dropped after the end, so the next download on this link starts a new file numbered by
        // StartFirmware.
        firmware_.reset();
    }
    void Logo(const ReceivedLogo& logo) override {
        printer_.state_.Set("logoCount", std::to_string(logo.count));
        printer_.WriteStateFile();
        if (printer_.folder_) Say(printer_.folder_->SaveLogo(logo));
    }

private:
    void Say(const std::string& text) { printer_.out_(link_ + ": " + text); }
    void SaveReceipt() {
        Say(printer_.folder_->SaveReceipt(*picture_));
        picture_->Clear();
    }
    void Answer(const StatusRequest& request) {
        const std::uint8_t byte = StatusByte(printer_.condition_, request);
        // A link given no Reply (the file input) shows the byte it would have sent.
        if (!reply_) {
            Say("Status answer " + ToHex(ByteView(&byte, 1)) + " not sent: this link cannot answer");
            return;
        }
        reply_(ByteView(&byte, 1));
        Say("Status answer " + ToHex(ByteView(&byte, 1)) + " (" + ConditionText(printer_.condition_) + ")");
    }

    SimPrinter& printer_;
    std::string link_;
    Reply reply_;
    // This link's download: a download on another link has its own.
    std::unique_ptr<FirmwareSave> firmware_;
    std::optional<ReceiptPicture> picture_;
};

SimPrinter::SimPrinter(LineOut out, std::string saveFolder, std::string stateFile, PrinterState state,
                       PrinterCondition condition)
    : out_(std::move(out)), stateFile_(std::move(stateFile)), state_(std::move(state)), condition_(condition) {
    // An empty folder leaves folder_ empty, and every save step checks it first.
    if (!saveFolder.empty()) folder_.emplace(std::move(saveFolder));
}

std::unique_ptr<DecoderSink> SimPrinter::SinkFor(std::string link, Reply reply) {
    return std::make_unique<LinkSink>(*this, std::move(link), std::move(reply));
}

std::unique_ptr<CommandDecoder> SimPrinter::DecoderFor(DecoderSink& sink) const {
    // A printer starts in the code page its settings store; one that was
    // never set starts in the standard's first table, PC437.
    std::uint8_t codePage = 0;
    // Every byte value is tried and the last whose name equals the stored text is kept; a stored
    // name that matches none leaves 0.
    if (const auto stored = state_.Get("codePage")) {
        for (int value = 0; value <= 0xFF; ++value) {
            if (CodePageName(static_cast<std::uint8_t>(value)) == *stored) codePage = static_cast<std::uint8_t>(value);
        }
    }
    return std::make_unique<CommandDecoder>(sink, codePage);
}

std::uint32_t SimPrinter::ReceiptDots() const {
    // Any stored width other than "58mm", or none at all, counts as 80 mm.
    return state_.Get("paperWidth") == "58mm" ? kReceiptDots58 : kReceiptDots80;
}

void SimPrinter::SetCondition(const PrinterCondition& condition) {
    condition_ = condition;
    out_("Status: " + ConditionText(condition_));
}

void SimPrinter::Store(const std::string& link, const DecodedCommand& command) {
    out_(link + ": " + command.text);
    if (command.settings.empty()) return;
    // The IP is compared before and after, so a change is reported; the sockets stay bound where
    // they were.
    const auto ipBefore = state_.Get("ip");
    state_.Apply(command.settings);
    const auto ipAfter = state_.Get("ip");
    if (ipAfter != ipBefore) {
        out_(link + ": The printer's IP address is now " + ipAfter.value_or("") +
             "; the virtual printer keeps listening where it is");
    }
    // The file is written only for commands that carry settings.
    WriteStateFile();
}

void SimPrinter::WriteStateFile() {
    if (stateFile_.empty()) return;
    // Qualified so that it calls the free function that writes the file, not this member, which
    // would call itself.
    if (const std::string failed = kelvad::sim::WriteStateFile(stateFile_, state_); !failed.empty()) out_(failed);
}

}  // namespace kelvad::sim
