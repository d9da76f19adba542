/*
 * Turns what the printer receives into files in one folder. Logos and receipts are encoded as PNG
 * and written through ReplacingFile, whose Commit returns an error number (0 on success). Each
 * firmware download gets a FirmwareSave that streams bytes into its own file until End commits it.
 * Receipt and firmware numbers come from counters that only grow, so no name is handed out twice
 * in one run.
 */
#include "sim/save_folder.h"

#include <cstdio>

#include "common/png_writer.h"

namespace kelvad::sim {

// The number shown is one-based and at least two digits: index 0 gives logo-01.png, index 11 gives
// logo-12.png.
std::string LogoFileName(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "logo-%02zu.png", index + 1);
    return name;
}

PrinterCommand LogoPng(const ReceivedLogo& logo) {
    return EncodeMonochromePng(logo.widthDots, logo.heightDots,
                               ColumnMajorRows(logo.dots.data(), logo.widthDots, logo.heightDots));
}

std::string SaveFolder::SaveLogo(const ReceivedLogo& logo) {
    const std::string path = folder_ + "/" + LogoFileName(logo.index);
    // A block with no width or no height is reported instead of written, so no file is created for
    // it.
    if (logo.widthDots == 0 || logo.heightDots == 0) return "Logo " + path + " not saved: it has no dots";
    ReplacingFile out(path);
    out.Write(LogoPng(logo));
    if (const int error = out.Commit(); error != 0) return CannotWrite(path, error);
    return "Saved " + path;
}

std::string SaveFolder::SaveReceipt(ReceiptPicture& picture) {
    // The counter goes up before the name is made, so the first receipt is receipt-1.png; a
    // receipt whose write fails still uses up its number.
    const std::string path = folder_ + "/receipt-" + std::to_string(++receiptCount_) + ".png";
    ReplacingFile out(path);
    out.Write(picture.Png());
    if (const int error = out.Commit(); error != 0) return CannotWrite(path, error);
    if (picture.Shortened())
        return "Saved " + path + " (its first " + std::to_string(kLongestReceiptDots) + " dots only)";
    return "Saved " + path;
}

std::unique_ptr<FirmwareSave> SaveFolder::StartFirmware() {
    return std::make_unique<FirmwareSave>(folder_ + "/firmware-" + std::to_string(++firmwareCount_) + ".bin");
}

std::string FirmwareSave::StartLine() const {
    if (file_.Failure() != 0) return CannotWrite(file_.Path(), file_.Failure());
    return "Saving " + file_.Path();
}

std::string FirmwareSave::End() {
    if (const int error = file_.Commit(); error != 0) return CannotWrite(file_.Path(), error);
    return "Saved " + file_.Path();
}

}  // namespace kelvad::sim
