#include "download/download_send.h"

#include "link/send_to_printer.h"

namespace kelvad {

Outcome SendFirmwareFile(const LinkState& state, const FirmwareFile& file) {
    auto command = BuildFirmwareCommand(file);
    if (!command) {
        const Notice& refusal = command.notice();
        // Not opening the file is no message of its own.
        if (refusal.messageId.empty()) return Outcome{false, std::nullopt};
        return Outcome::Failure(refusal);
    }
    return SendToPrinter(state, *command, true);
}

PrinterCommand LogoListCommand(const std::vector<LogoImage>& logos) {
    std::size_t size = 3;
    for (const auto& logo : logos) size += logo.block.size();
    PrinterCommand command = LogoListHead(logos.size());
    command.reserve(size);
    for (const auto& logo : logos) command.insert(command.end(), logo.block.begin(), logo.block.end());
    return command;
}

LogoDownload BuildLogoDownload(const std::vector<std::string>& paths) {
    LogoDownload download;
    download.command = LogoListHead(paths.size());
    for (const auto& path : paths) {
        auto logo = LoadLogoImage(path);
        if (!logo) {
            download.failure = logo.notice();
            break;
        }
        download.command.insert(download.command.end(), logo->block.begin(), logo->block.end());
        ++download.converted;
    }
    return download;
}

Outcome SendLogoList(const LinkState& state, const LogoDownload& download) {
    return SendToPrinter(state, download.command, false);
}

}  // namespace kelvad
