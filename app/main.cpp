/*
 * Starts the printer tool's main window after handling --help, --version and --verbose itself.
 * Options are scanned twice: first before Qt starts, for those that exit at once, and again after
 * QApplication has removed its own, when anything but --verbose is refused. Without a display
 * variable or a platform option it exits with kExitCannotStart rather than let Qt abort. The
 * window's finished code becomes the exit status.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_dlg.h"
#include "app/qt_translations_ui.h"
#include "app/startup_probe_ui.h"
#include "l10n/message_catalog.h"

namespace {

constexpr const char* kProgram = "kelvad-printer-tool";
constexpr int kExitCannotStart = 3;  // 1 and 2 say how the window was closed

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: %s [--verbose] [Qt options]\n"
                 "Configures Kelvad receipt printers over USB, serial, parallel, Ethernet or a print queue.\n"
                 "\n"
                 "  --verbose   write the network diagnostics to standard error\n"
                 "  --help      show this help and exit\n"
                 "  --version   show the version and exit\n"
                 "\n"
                 "Exit status: 1 when the window was closed with Enter (OK), 2 with Escape or the close box,\n"
                 "%d when the program could not start (no display, unknown option).\n"
                 "Without a display use xvfb-run %s, or the command-line tool kelvad-printer.\n",
                 kProgram, kExitCannotStart, kProgram);
}

// An unset variable and an empty one count alike, so DISPLAY= means no display.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Reads the raw argv before QApplication strips it, matching only the option name and never its
// value.
bool NamesPlatform(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false;
    // Runs before a QApplication exists, so --help and --version work without a display; unknown
    // options wait, as Qt's own are still in argv.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s %s\n", kProgram, KELVAD_VERSION);
            return 0;
        }
        if (std::strcmp(arg, "--verbose") == 0) verbose = true;
    }

    // Qt aborts when it cannot reach a display; say what to do instead.
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("QT_QPA_PLATFORM") && !NamesPlatform(argc, argv)) {
        std::fprintf(stderr,
                     "%s: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it inside a graphical session, or without one as: xvfb-run %s\n"
                     "To send commands without a window, use the command-line tool: kelvad-printer --help\n",
                     kProgram, kProgram);
        return kExitCannotStart;
    }

    QApplication app(argc, argv);  // takes its own options (-platform, -style...) out of argv
    kelvad::ExitAtFirstExposeWhenAsked(app);
    QApplication::setApplicationName(QStringLiteral("KelvadPrinterTool"));
    QApplication::setApplicationVersion(QStringLiteral(KELVAD_VERSION));
    QApplication::setDesktopFileName(QString::fromLatin1(kProgram));
    // The window's OK and Cancel commands set the exit code; closing it must
    // not end the loop with 0 first.
    QApplication::setQuitOnLastWindowClosed(false);

    // argv now holds only what Qt did not take, so any leftover except --verbose is unknown.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) continue;
        std::fprintf(stderr, "%s: unknown option '%s'\n", kProgram, argv[i]);
        PrintUsage(stderr);
        return kExitCannotStart;
    }

    kelvad::BindMessageCatalog();
    kelvad::InstallQtTranslations(app);

    kelvad::CMainDlg window;
    QApplication::setWindowIcon(window.windowIcon());  // the program's other windows too
    window.State().tcp.diagnostics = verbose;
    // finished carries kExitOk or kExitCancel from CMainDlg::done, and exec returns that code.
    QObject::connect(&window, &QDialog::finished, &app, [](int code) { QCoreApplication::exit(code); });
    window.show();
    return QApplication::exec();
}
