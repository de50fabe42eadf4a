/*
 * Gives each fixture a temporary folder of its own and builds translators whose service addresses
 * lead to the local fakes. The options are put together anew on each call from the fixture's
 * fields, so a test must set its pause or timeout before it calls make(). Translators made from
 * one fixture share its cache file.
 */
#include "translate/engine_fakes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace vokra::test {

namespace fs = std::filesystem;

EngineFixture::EngineFixture() {
    // The process id separates test programs running at once, and the counter separates fixtures
    // within one program.
    static std::atomic<int> count{0};
    dir_ = fs::temp_directory_path() /
           ("vokra_translate_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    // Process ids are reused, so a folder of the same name may be left from an earlier run.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

EngineFixture::~EngineFixture() {
    // The form that takes an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

TranslatorOptions EngineFixture::options() const {
    TranslatorOptions o;
    o.cache_path = cache_path();
    // The addresses are matched by position, so this order has to follow the fields of the roots.
    o.roots = {google.url(""), free.url(""), deepl_free.url(""), deepl_pro.url("")};
    o.keyed_timeout = timeout;
    o.free_timeout = timeout;
    o.free_pause = pause;
    return o;
}

std::unique_ptr<Translator> EngineFixture::make(const std::string& deepl_key, const std::string& google_key,
                                                const std::string& engine) const {
    return std::make_unique<Translator>(deepl_key, google_key, engine, options());
}

std::string EngineFixture::cache_text() const {
    std::ifstream in(cache_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void EngineFixture::put_cache(const std::string& bytes) const { std::ofstream(cache_path(), std::ios::binary) << bytes; }

std::size_t EngineFixture::total_requests() const {
    return google.requests().size() + free.requests().size() + deepl_free.requests().size() +
           deepl_pro.requests().size();
}

}  // namespace vokra::test
