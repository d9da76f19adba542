#pragma once
// Where the virtual printer puts what it was asked to store: logos as PNG
// files named by their place in the list (logo-01.png, ...), firmware images
// as firmware-N.bin in the order they came.

#include <cstdint>
#include <fstream>
#include <string>

#include "common/bytes.h"
#include "sim/command_decoder.h"

namespace kelvad::sim {

std::string LogoFileName(std::size_t index);
// The logo as the printer prints it: a 1-bit PNG of the whole block, black
// where a dot prints.
PrinterCommand LogoPng(const ReceivedLogo& logo);

class SaveFolder {
public:
    explicit SaveFolder(std::string folder) : folder_(std::move(folder)) {}

    // Each returns the path written, or a line saying why it could not be.
    std::string SaveLogo(const ReceivedLogo& logo);
    std::string StartFirmware();
    void FirmwareData(ByteView bytes);
    std::string EndFirmware();

private:
    std::string folder_;
    std::size_t firmwareCount_ = 0;
    std::string firmwarePath_;
    std::ofstream firmware_;
};

}  // namespace kelvad::sim
