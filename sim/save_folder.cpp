#include "sim/save_folder.h"

#include <cstdio>

#include "common/png_writer.h"

namespace kelvad::sim {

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
    if (logo.widthDots == 0 || logo.heightDots == 0) return "Logo " + path + " not saved: it has no dots";
    const PrinterCommand png = LogoPng(logo);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) return "Cannot write " + path;
    return "Saved " + path;
}

std::string SaveFolder::StartFirmware() {
    firmwarePath_ = folder_ + "/firmware-" + std::to_string(++firmwareCount_) + ".bin";
    firmware_ = std::ofstream(firmwarePath_, std::ios::binary | std::ios::trunc);
    if (!firmware_) return "Cannot write " + firmwarePath_;
    return "Saving " + firmwarePath_;
}

void SaveFolder::FirmwareData(ByteView bytes) {
    if (firmware_.is_open())
        firmware_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string SaveFolder::EndFirmware() {
    if (!firmware_.is_open()) return "Cannot write " + firmwarePath_;
    firmware_.close();
    if (!firmware_) return "Cannot write " + firmwarePath_;
    return "Saved " + firmwarePath_;
}

}  // namespace kelvad::sim
