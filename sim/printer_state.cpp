/*
 * Keeps the simulated printer's named settings in the order they were first set and moves them to
 * and from a flat JSON object of strings. Set appends a new key to values_ and records its
 * position in index_, or overwrites an existing value in place. ToJson escapes with JsonString,
 * and FromJson reads back only those escape forms through ReadString. ReadStateFile adds the file
 * checks: an open that does not block, regular files only, and a size bound both before and during
 * the read.
 */
#include "sim/printer_state.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/file_descriptor.h"
#include "sim/replacing_file.h"

namespace kelvad::sim {

namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void SkipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r')) ++at;
}

// A JSON string of the forms JsonString writes (\uXXXX only below 0x80).
std::optional<std::string> ReadString(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string out;
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at >= text.size()) return std::nullopt;
        const char e = text[at];
        if (e == 'u') {
            if (at + 4 >= text.size()) return std::nullopt;
            unsigned value = 0;
            if (std::sscanf(std::string(text.substr(at + 1, 4)).c_str(), "%4x", &value) != 1 || value >= 0x80)
                return std::nullopt;
            out += static_cast<char>(value);
            at += 4;
        } else if (e == '"' || e == '\\' || e == '/') {
            out += e;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

PrinterState::PrinterState() {
    Set("ip", "192.168.1.87");
    Set("subnetMask", "255.255.255.0");
    Set("gateway", "192.168.1.1");
    Set("mac", "00:1A:2B:3C:4D:5E");
}

void PrinterState::Set(const std::string& key, const std::string& value) {
    // try_emplace offers the next free index, which is used only when the key is new. Example: Set
    // a, Set b, Set a leaves values_ as [a, b] with a holding its newer value.
    const auto [at, added] = index_.try_emplace(key, values_.size());
    if (added)
        values_.emplace_back(key, value);
    else
        values_[at->second].second = value;
}

void PrinterState::Apply(const std::vector<SettingChange>& changes) {
    for (const auto& [key, value] : changes) Set(key, value);
}

// The transparent hash and equal_to<> let a string_view key be looked up without building a
// std::string.
std::optional<std::string> PrinterState::Get(std::string_view key) const {
    const auto at = index_.find(key);
    if (at == index_.end()) return std::nullopt;
    return values_[at->second].second;
}

std::string PrinterState::ToText() const {
    std::string out;
    for (const auto& [name, value] : values_) out += name + ": " + value + "\n";
    return out;
}

std::string PrinterState::ToJson() const {
    std::string out = "{";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        out += (i ? ",\n  " : "\n  ") + JsonString(values_[i].first) + ": " + JsonString(values_[i].second);
    }
    return out + "\n}\n";
}

std::optional<PrinterState> PrinterState::FromJson(std::string_view json) {
    // Parsing starts from the default network settings, so a file without those keys keeps them
    // and an empty object gives only the defaults; a repeated key keeps its last value.
    PrinterState state;
    std::size_t at = 0;
    SkipBlanks(json, at);
    if (at >= json.size() || json[at++] != '{') return std::nullopt;
    SkipBlanks(json, at);
    if (at < json.size() && json[at] == '}') return state;
    for (;;) {
        SkipBlanks(json, at);
        auto key = ReadString(json, at);
        SkipBlanks(json, at);
        if (!key || at >= json.size() || json[at++] != ':') return std::nullopt;
        SkipBlanks(json, at);
        auto value = ReadString(json, at);
        if (!value) return std::nullopt;
        state.Set(*key, *value);
        SkipBlanks(json, at);
        if (at >= json.size()) return std::nullopt;
        if (json[at] == '}') return state;
        if (json[at++] != ',') return std::nullopt;
    }
}

StateFileRead ReadStateFile(const std::string& path) {
    // Non-blocking, so a FIFO without a writer cannot hold the open.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        // A missing file is not an error: both fields stay empty, and the caller keeps the state
        // it already has.
        if (errno == ENOENT) return {};
        return {std::nullopt, path + ": " + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return {std::nullopt, path + ": " + std::strerror(errno)};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, path + " is not a regular file"};
    // The message is built once because two checks report it: the size seen by fstat and an EFBIG
    // from the bounded read.
    const std::string tooLarge = path + " is larger than " + std::to_string(kMaxStateFileBytes) + " bytes";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxStateFileBytes) return {std::nullopt, tooLarge};
    std::string text;
    // Bounded again while reading: the file may grow after the look.
    if (const int error = ReadAllUpTo(file.get(), kMaxStateFileBytes, text); error != 0) {
        return {std::nullopt, error == EFBIG ? tooLarge : path + ": " + std::strerror(error)};
    }
    auto state = PrinterState::FromJson(text);
    if (!state) return {std::nullopt, path + " is not a state file"};
    return {std::move(state), {}};
}

std::string WriteStateFile(const std::string& path, const PrinterState& state) {
    ReplacingFile file(path);
    file.Write(state.ToJson());
    if (const int error = file.Commit(); error != 0) return CannotWrite(path, error);
    return {};
}

}  // namespace kelvad::sim
