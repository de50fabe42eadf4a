/*
 * Turns result rows into compact bytes and back: JSON text, deflated, behind a four-byte length.
 * Unpacking undoes the steps in reverse and checks the length, the inflated size and the JSON
 * before it builds rows.
 */
#include "history/row_codec.h"

#include <zlib.h>

#include <cstdint>

#include "core/json_writer.h"
#include "core/row_form.h"
#include "history/sqlite.h"

namespace vokra {

namespace {

// Far above any result page; a larger length is a damaged file, not a page.
constexpr std::uint32_t MAX_ROWS_TEXT = 64u << 20;

}  // namespace

std::string pack_rows(const std::vector<ResultRow>& rows) {
    const std::string text = write_json(rows_to_json(rows));
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(4 + size, '\0');
    const auto length = static_cast<std::uint32_t>(text.size());
    // Lowest byte first: a length of 1000 (0x3E8) is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i) packed[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    if (compress2(reinterpret_cast<Bytef*>(packed.data() + 4), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw StoreError("rows cannot be compressed");
    }
    // compress2 has replaced the upper bound in `size` with the bytes it really wrote.
    packed.resize(4 + size);
    return packed;
}

std::vector<ResultRow> unpack_rows(std::string_view packed) {
    if (packed.size() < 4) throw StoreError("stored rows are damaged");
    std::uint32_t length = 0;
    // Without the unsigned cast, a byte such as E8 could be sign-extended and set all the higher
    // bits of the length.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(packed[static_cast<std::size_t>(i)])) << (8 * i);
    // Checked before the allocation below, which a damaged length could drive to 4 GB.
    if (length > MAX_ROWS_TEXT) throw StoreError("stored rows are damaged");
    std::string text(length, '\0');
    uLongf size = length;
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data() + 4),
                   static_cast<uLong>(packed.size() - 4)) != Z_OK ||
        size != length) {
        throw StoreError("stored rows are damaged");
    }
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions off, text that does not parse gives a discarded value, which is no array
    // either.
    if (!json.is_array()) throw StoreError("stored rows are damaged");
    return rows_from_json(json);
}

}  // namespace vokra
