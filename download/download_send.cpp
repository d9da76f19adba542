#include "download/download_send.h"

namespace kelvad {

Result<SendJob> FirmwareSendJob(const LinkState& state, const FirmwareFile& file) {
    auto pieces = FirmwarePieces(file);
    if (!pieces) return pieces.notice();
    return SendJob{state, std::move(pieces).value(), true};
}

Outcome SendFirmwareFile(const LinkState& state, const FirmwareFile& file, const TransferControl& control) {
    auto job = FirmwareSendJob(state, file);
    if (!job) return Outcome::Failure(job.notice());
    return RunSendJob(*job, control);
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
    download.pieces.push_back(SendPiece::Bytes(LogoListHead(paths.size())));
    for (const auto& path : paths) {
        auto logo = LoadLogoImage(path);
        if (!logo) {
            download.failure = logo.notice();
            break;
        }
        // Each block is a piece of its own: nothing is copied into one buffer.
        download.pieces.push_back(SendPiece::Bytes(std::move(logo.value().block)));
        ++download.converted;
    }
    return download;
}

SendJob LogoSendJob(const LinkState& state, const LogoDownload& download) {
    return SendJob{state, download.pieces, false};
}

Outcome SendLogoList(const LinkState& state, const LogoDownload& download, const TransferControl& control) {
    return RunSendJob(LogoSendJob(state, download), control);
}

}  // namespace kelvad
