#pragma once
// Where the virtual printer puts what it was asked to store: logos as PNG
// files named by their place in the list (logo-01.png, ...), firmware images
// as firmware-N.bin in the order they started, receipts as receipt-N.png. Each file appears whole
// under its name, and a download has a file of its own however many run at once.

#include <cstdint>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "sim/command_decoder.h"
#include "sim/receipt_picture.h"
#include "sim/replacing_file.h"

namespace kelvad::sim {

std::string LogoFileName(std::size_t index);
// The logo as the printer prints it: a 1-bit PNG of the whole block, black
// where a dot prints.
PrinterCommand LogoPng(const ReceivedLogo& logo);

// One firmware download on its way to its file.
class FirmwareSave {
public:
    explicit FirmwareSave(std::string path) : file_(std::move(path)) {}
    // "Saving path", or a line saying why it cannot be.
    std::string StartLine() const;
    void Data(ByteView bytes) { file_.Write(bytes); }
    // "Saved path", or a line saying why it was not.
    std::string End();

private:
    ReplacingFile file_;
};

class SaveFolder {
public:
    explicit SaveFolder(std::string folder) : folder_(std::move(folder)) {}

    // Returns the path written, or a line saying why it could not be.
    std::string SaveLogo(const ReceivedLogo& logo);
    // receipt-N.png, numbered in the order receipts end.
    std::string SaveReceipt(ReceiptPicture& picture);
    // The number is taken when the download starts.
    std::unique_ptr<FirmwareSave> StartFirmware();

private:
    std::string folder_;
    std::size_t firmwareCount_ = 0;
    std::size_t receiptCount_ = 0;
};

}  // namespace kelvad::sim
