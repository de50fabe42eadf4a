/*
 * Reads a file or standard input in blocks up to a byte cap, then trims a UTF-8 character left
 * incomplete at the cap.
 */
#include "app/desktop/text_input.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vokra {

namespace {

// Drops the start of a character that the cap cut off at the end.
void drop_cut_character(std::string& bytes) {
    // Steps back over the continuation bytes to the lead byte, whose value gives the full length.
    // Bytes ending in E3 81 have a lead that needs 3 but only 2 present, so both go; E3 81 82
    // stays.
    std::size_t start = bytes.size();
    while (start > 0 && bytes.size() - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (bytes.size() - (start - 1) < length) bytes.resize(start - 1);
}

}  // namespace

std::optional<std::string> read_text_input(const std::string& path, std::size_t max_bytes) {
    const bool from_stdin = path == "-";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(from_stdin ? nullptr : std::fopen(path.c_str(), "rb"),
                                                          [](std::FILE* file) { return file ? std::fclose(file) : 0; });
    std::FILE* file = from_stdin ? stdin : owned.get();
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() < max_bytes) {
        const std::size_t wanted = std::min(sizeof buffer, max_bytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file);
        bytes.append(buffer, got);
        if (got < wanted) break;
    }
    // A short read means either the end or a failure; only this tells them apart, and a failure
    // discards what was read.
    if (std::ferror(file)) return std::nullopt;
    // Input that ends below the cap is returned as it is, even if its last character is
    // incomplete.
    if (bytes.size() >= max_bytes) drop_cut_character(bytes);
    return bytes;
}

}  // namespace vokra
