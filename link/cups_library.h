#pragma once
// libcups, opened when a print queue is first listed or used rather than when
// the program starts: linked in, it loads some thirty libraries (DNS-SD, TLS,
// Kerberos) into every start of the window and of the command line, most of
// which never touch a queue. Its headers still give the types.

#include <cups/cups.h>

#include <string>

#include "common/result.h"

namespace kelvad {

// Every libcups call the program makes, one pointer each, named as the call.
#define KELVAD_CUPS_CALLS(X)                                                                                        \
    X(cupsCancelJob2)                                                                                                \
    X(cupsCreateJob)                                                                                                 \
    X(cupsDoRequest)                                                                                                 \
    X(cupsEncryption)                                                                                                \
    X(cupsFinishDocument)                                                                                            \
    X(cupsLastError)                                                                                                 \
    X(cupsLastErrorString)                                                                                           \
    X(cupsServer)                                                                                                    \
    X(cupsSetPasswordCB2)                                                                                            \
    X(cupsStartDocument)                                                                                             \
    X(cupsUser)                                                                                                      \
    X(cupsWriteRequestData)                                                                                          \
    X(httpAssembleURIf)                                                                                              \
    X(httpClose)                                                                                                     \
    X(httpConnect2)                                                                                                  \
    X(httpGetFd)                                                                                                     \
    X(httpSetTimeout)                                                                                                \
    X(ippAddString)                                                                                                  \
    X(ippDelete)                                                                                                     \
    X(ippFindAttribute)                                                                                              \
    X(ippFindNextAttribute)                                                                                          \
    X(ippGetString)                                                                                                  \
    X(ippNewRequest)                                                                                                 \
    X(ippPort)

struct CupsCalls {
#define KELVAD_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    KELVAD_CUPS_CALLS(KELVAD_CUPS_POINTER)
#undef KELVAD_CUPS_POINTER
};

// The library loaded when no other is named.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";
// A test and diagnostic setting: the file name (or path) of the library to
// load instead, read once when the library is first needed. A name that cannot
// be loaded shows what happens on a machine without libcups.
inline constexpr const char* kCupsLibraryVariable = "KELVAD_CUPS_LIBRARY";

// Opens `library` and resolves every call of CupsCalls. The library stays
// loaded for the life of the process (libcups keeps per-thread state that an
// unload would leave dangling). A library that cannot be opened, or lacks a
// call, gives PO_GSTR_CUPS_UNAVAILABLE with the loader's reason.
Result<CupsCalls> OpenCupsLibrary(const char* library);

// A notice of OpenCupsLibrary as one line: the catalog's text, then the
// loader's reason in brackets.
std::string CupsUnavailableLine(const Notice& unavailable);

// The process's libcups: opened on the first call, from any thread, and the
// same answer on every later call.
const Result<CupsCalls>& Cups();

}  // namespace kelvad
