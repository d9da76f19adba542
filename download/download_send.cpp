#include "download/download_send.h"

#include <sys/stat.h>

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

Result<std::vector<SendPiece>> BuildLogoDownload(const std::vector<std::string>& paths,
                                                 const TransferControl& control) {
    // The sizes are known before the first file is read, so the bar moves
    // evenly; a file that cannot be measured counts as empty and is refused
    // when its turn comes.
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const auto& path : paths) {
        struct stat info {};
        const bool regular = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        sizes.push_back(regular ? static_cast<std::uint64_t>(info.st_size) : 0);
        total += sizes.back();
    }
    std::vector<SendPiece> pieces;
    pieces.push_back(SendPiece::Bytes(LogoListHead(paths.size())));
    std::uint64_t done = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        control.Report(done, total);
        if (control.Cancelled()) return CancelledNotice();
        auto logo = LoadLogoImage(paths[i], control);
        if (!logo) return logo.notice();
        // Each block is a piece of its own: nothing is copied into one buffer.
        pieces.push_back(SendPiece::Bytes(std::move(logo.value().block)));
        done += sizes[i];
    }
    // No report of the whole: a full bar is kept for what the printer took.
    return pieces;
}

SendJob LogoSendJob(const LinkState& state, std::vector<SendPiece> pieces) {
    return SendJob{state, std::move(pieces), false};
}

}  // namespace kelvad
