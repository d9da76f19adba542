// firmware and logos: the two downloads, with the windows' checks and messages.

#include <fstream>
#include <ostream>

#include "cli/cli_runner.h"
#include "cli/command_table.h"
#include "download/download_send.h"
#include "download/firmware_file.h"
#include "download/logo_path_list.h"
#include "download/logo_preview.h"

namespace kelvad::cli {

namespace {

// The checked file, streamed: a file of any size goes out (or is printed by
// --dry-run) in bounded memory.
Result<std::vector<SendPiece>> BuildFirmware(const CliArgs& args, const TransferControl&) {
    // front() relies on minPositionals being 1. A notice from the check comes before its reason
    // text, and a check that gives neither a notice nor a file is refused with that reason.
    const FirmwareCheck check = CheckFirmwareFile(args.Positionals().front());
    if (check.notice) return *check.notice;
    if (!check.file) return Notice::Literal(check.reason);
    return FirmwarePieces(*check.file);
}

// The files as the logo list takes them: each path once, at most 64.
Result<std::vector<std::string>> LogoPaths(const std::vector<std::string>& files) {
    LogoPathList list;
    for (const auto& file : files) {
        // The first path the list refuses ends the loop with its notice, so no list comes back and
        // nothing is sent.
        if (auto refusal = LogoPathList::NoticeFor(list.Add(file), file)) return *refusal;
    }
    return list.Paths();
}

// A script gets all of its list or none of it; Ctrl-C stops the conversion.
Result<std::vector<SendPiece>> BuildLogos(const CliArgs& args, const TransferControl& control) {
    auto paths = LogoPaths(args.Positionals());
    if (!paths) return paths.notice();
    // The logo conversion runs only after every path has been accepted by the list.
    return BuildLogoDownload(*paths, control);
}

// OUT.png for one file; OUT-1.png, OUT-2.png... for several.
std::string PreviewPath(const std::string& out, std::size_t index, std::size_t count) {
    // The suffix goes before the last dot, and only a dot in the last path component counts. So
    // "a/logo.png" with index 1 gives "a/logo-2.png", and "dir.v2/pic" with index 0 gives
    // "dir.v2/pic-1", because that dot lies before the slash.
    if (count == 1) return out;
    const auto slash = out.find_last_of('/');
    auto dot = out.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = out.size();
    return out.substr(0, dot) + "-" + std::to_string(index + 1) + out.substr(dot);
}

// The first positional names the output and the rest are the bitmaps; minPositionals of 2 ensures
// at least one bitmap. A file that fails sets the failure status, and the loop goes on to the next
// file.
int RunPreview(const CliArgs& args, CliOutput& output) {
    const std::string& out = args.Positionals().front();
    const std::vector<std::string> files(args.Positionals().begin() + 1, args.Positionals().end());
    int status = kExitSuccess;
    const TransferControl control{nullptr, output.cancel};
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto logo = LoadLogoImage(files[i], control);
        // Cancellation is checked before the load result, so a cancelled load is reported as
        // cancelled rather than as its own notice, and the remaining files are skipped.
        if (control.Cancelled()) {
            output.err << kProgramName << ": " << CancelledNotice().Text() << '\n';
            return kExitFailure;
        }
        if (!logo) {
            output.err << kProgramName << ": " << logo.notice().Text() << ": " << logo.notice().detail << '\n';
            status = kExitFailure;
            continue;
        }
        const std::string path = PreviewPath(out, i, files.size());
        // trunc overwrites any earlier file at the path, and that happens even if writing the PNG
        // fails afterwards.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const bool written = WriteLogoPreviewPng(*logo, [&](ByteView bytes) {
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            return static_cast<bool>(file);
        });
        // The file is closed before it is checked, so an error while flushing the last bytes also
        // counts as a failure to write.
        file.close();
        if (!written || !file) {
            output.err << kProgramName << ": " << path << ": cannot be written\n";
            status = kExitFailure;
            continue;
        }
        // Only a file that was written is reported, with its size in dots, on standard output.
        output.out << path << ": " << logo->widthDots << " x " << logo->heightDots << " dots\n";
    }
    return status;
}

}  // namespace

// The firmware and logos commands set buildPieces and get their bytes from it, while the preview
// sets run and sends nothing.
std::vector<CliCommand> DownloadCommands() {
    CliCommand firmware;
    firmware.name = "firmware";
    firmware.summary = "update the printer's firmware from a .bin file (1F 75)";
    firmware.arguments = "FILE";
    firmware.details =
        "The file must be at least 259 bytes long and hold its own length at offset 4 (least significant\n"
        "byte first), else it is refused with \"Invalid Firmware\". It goes out as one command: 1F 75, the\n"
        "length most significant byte first, then the file, streamed as it is read; Ctrl-C cancels the\n"
        "send. A file that changes size after the check is refused with \"Invalid Firmware\".";
    firmware.minPositionals = 1;
    firmware.maxPositionals = 1;
    firmware.fileArguments = true;
    firmware.buildPieces = BuildFirmware;

    CliCommand logos;
    logos.name = "logos";
    logos.summary = "store up to 64 .bmp files as the printer's logos, in order (1C 71)";
    logos.arguments = "FILE...";
    logos.details =
        "Each bitmap is dithered to the printer's dots and sent as one download: 1C 71 n, then each\n"
        "image's size header and dots. A path given twice is sent once. Every file is converted before\n"
        "anything is sent: if any cannot be read as a bitmap, is no regular file, or would make a logo of\n"
        "more than " +
        std::to_string(kLogoMemoryBytes) +
        " bytes (the most a printer's logo memory holds), nothing is sent. Ctrl-C stops\n"
        "the conversion.\n"
        "To see the dots first: logos --preview OUT.png FILE...";
    logos.minPositionals = 1;
    logos.maxPositionals = kAnyCount;
    logos.fileArguments = true;
    logos.buildPieces = BuildLogos;

    CliCommand preview;
    preview.name = "logos --preview";
    preview.summary = "write each logo as the printer will print it to a PNG, and send nothing";
    preview.arguments = "OUT.png FILE...";
    preview.details =
        "One black pixel per printed dot, over the whole image raised to multiples of 8 dots. With several\n"
        "files, OUT-1.png, OUT-2.png... in the order given.";
    // Two positionals at least: the OUT.png name and one bitmap.
    preview.minPositionals = 2;
    preview.maxPositionals = kAnyCount;
    preview.fileArguments = true;
    preview.run = RunPreview;

    return {firmware, logos, preview};
}

}  // namespace kelvad::cli
