#include "translate/cache_file.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "core/files.h"
#include "core/json_reader.h"
#include "translate/cache_scan.h"

namespace vokra {

namespace {

// Collects the string members of a top-level object without building a document: a cache of
// many entries would otherwise be parsed into a tree first and copied after.
class CacheReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit CacheReader(TranslationCache& cache) : cache_(cache) {}

    bool null() override { return other_value(); }
    bool boolean(bool) override { return other_value(); }
    bool number_integer(number_integer_t) override { return other_value(); }
    bool number_unsigned(number_unsigned_t) override { return other_value(); }
    bool number_float(number_float_t, const string_t&) override { return other_value(); }
    bool binary(binary_t&) override { return other_value(); }

    bool string(string_t& value) override {
        if (depth_ == 0) return false;
        if (depth_ == 1) cache_.set(std::move(name_), std::move(value));
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 1) name_ = std::move(name);
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;
        return open();
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Values that are not strings are left out; at the top they mean the file is not an object.
    bool other_value() const { return depth_ > 0; }
    // Past MAX_JSON_DEPTH the file counts as unreadable, as the other files of ours do.
    bool open() { return ++depth_ <= MAX_JSON_DEPTH; }
    bool close() {
        --depth_;
        return true;
    }

    TranslationCache& cache_;
    std::size_t depth_ = 0;
    std::string name_;
};

// True when the file may be replaced; sets aside a file that holds no cache, and adds to
// `cache` what the file holds beyond it.
bool merge_file_into(const std::filesystem::path& path, TranslationCache& cache) {
    const FileContent content = read_file_content(path);
    if (content.holds_nothing()) return true;
    if (!content.bytes) return false;
    const std::optional<TranslationCache> on_disk = try_parse_cache_text(*content.bytes);
    if (!on_disk) return set_aside(path).has_value();
    for (const auto& [text, translation] : on_disk->entries()) {
        if (!cache.contains(text)) cache.set(text, translation);
    }
    return true;
}

}  // namespace

std::optional<TranslationCache> try_parse_cache_text(std::string_view text) {
    // nlohmann skips a byte-order mark by itself; a file that starts with one is not JSON here.
    if (starts_with_bom(text)) return std::nullopt;
    if (auto scanned = scan_string_object(text)) return scanned;
    TranslationCache cache;
    CacheReader reader(cache);
    if (!nlohmann::json::sax_parse(text, &reader)) return std::nullopt;
    return cache;
}

TranslationCache parse_cache_text(std::string_view text) { return try_parse_cache_text(text).value_or(TranslationCache{}); }

TranslationCache read_cache_file(const std::filesystem::path& path) {
    const std::optional<std::string> content = read_file(path);
    return content ? parse_cache_text(*content) : TranslationCache{};
}

std::string cache_file_text(const TranslationCache& cache) { return cache.file_text_head() + "}"; }

bool write_cache_file(const std::filesystem::path& path, TranslationCache& cache,
                      std::optional<FileStamp>& written) {
    const FileLock lock(path);
    const bool unchanged = written && file_stamp(path) == written;
    if (!unchanged && !merge_file_into(path, cache)) return false;
    AtomicFile file(path);
    file.write(cache.file_text_head());
    file.write("}");
    if (!file.commit()) return false;
    written = file_stamp(path);
    return true;
}

}  // namespace vokra
