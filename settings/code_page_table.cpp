/*
 * Holds the rows behind the code page and baud rate lists. A code page list's index is the row's
 * position, and ChoiceValue turns it into the row's byte: index 0 sends 0xFF and index 6 sends
 * 0x00. So the row order decides which byte each list position sends, and reordering or inserting
 * rows changes the command for every later position. The array is an aggregate. With fewer rows
 * than kCodePageCount it still compiles and pads the end with default entries. With more rows it
 * does not compile, so the count and the rows must change together.
 */
#include "settings/code_page_table.h"

namespace kelvad {

// The labels stay exactly as operators have always seen them, misspellings and
// full-width punctuation included, so the entries they know are found. The
// values skip 11-14, which the firmware does not use.
const std::array<ChoiceEntry, kCodePageCount> CodePageTable = {{
    {"CHINESE", 0xFF},                           // 0
    {"BIG5", 0xFE},                              // 1
    {"UTF-8", 0xFD},                             // 2
    {"SHIFT-JIS", 0xFC},                         // 3
    {"EUC-KR", 0xFB},                            // 4
    {"UNICODE", 0xFA},                           // 5
    {"CP437 [U.S.A., Standard Europe]", 0x00},   // 6
    {"Katakana", 0x01},                          // 7
    {"CP850 [Multilingual]", 0x02},              // 8
    {"CP860 [Portuguese]", 0x03},                // 9
    {"CP863 [Canadian-French]", 0x04},           // 10
    {"CP865 [Nordic]", 0x05},                    // 11
    {"WCP1251 [Cyrillic]", 0x06},                // 12
    {"CP866 Cyrilliec #2", 0x07},                // 13
    {"MIK[Cyrillic /Bulgarian]", 0x08},          // 14
    {"CP755 [East Europe，Latvian 2]", 0x09},    // 15
    {"Iran", 0x0A},                              // 16
    {"CP862 [Hebrew]", 0x0F},                    // 17
    {"WCP1252 Latin I", 0x10},                   // 18
    {"WCP1253 [Greek]", 0x11},                   // 19
    {"CP852 [Latina 2]", 0x12},                  // 20
    {"CP858 Multilingual Latin Ⅰ+Euro)", 0x13},  // 21
    {"Iran II", 0x14},                           // 22
    {"Latvian", 0x15},                           // 23
    {"CP864 [Arabic]", 0x16},                    // 24
    {"ISO-8859-1 [West Europe]", 0x17},          // 25
    {"CP737 [Greek]", 0x18},                     // 26
    {"WCP1257 [Baltic]", 0x19},                  // 27
    {"Thai", 0x1A},                              // 28
    {"CP720[Arabic]", 0x1B},                     // 29
    {"CP855", 0x1C},                             // 30
    {"CP857[Turkish]", 0x1D},                    // 31
    {"WCP1250[Central Eurpoe]", 0x1E},           // 32
    {"CP775", 0x1F},                             // 33
    {"WCP1254[Turkish]", 0x20},                  // 34
    {"WCP1255[Hebrew]", 0x21},                   // 35
    {"WCP1256[Arabic]", 0x22},                   // 36
    {"WCP1258[Vietnam]", 0x23},                  // 37
    {"ISO-8859-2[Latin 2]", 0x24},               // 38
    {"ISO-8859-3[Latin 3]", 0x25},               // 39
    {"ISO-8859-4[Baltic]", 0x26},                // 40
    {"ISO-8859-5[Cyrillic]", 0x27},              // 41
    {"ISO-8859-6[Arabic]", 0x28},                // 42
    {"ISO-8859-7[Greek]", 0x29},                 // 43
    {"ISO-8859-8[Hebrew]", 0x2A},                // 44
    {"ISO-8859-9[Turkish]", 0x2B},               // 45
    {"ISO-8859-15 [Latin 3]", 0x2C},             // 46
    {"Thai2", 0x2D},                             // 47
    {"CP856", 0x2E},                             // 48
    {"Cp874", 0x2F},                             // 49
    {"TCVN3", 0x30},                             // 50
    {"Armenian", 0x31},                          // 51
}};

// Text only, with no byte values: the list's index picks the text, and the rates rise from index
// 0. A list that starts at "9600", as the VXM page's does, leaves out index 0. Its positions are
// then one lower than in this array, and any caller that maps them back has to allow for that.
const std::array<std::string_view, kBaudRateCount> BaudRateTexts = {"4800",  "9600",  "19200",
                                                                    "38400", "57600", "115200"};

}  // namespace kelvad
