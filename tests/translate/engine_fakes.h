#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_server.h"
#include "translate/translator.h"

namespace vokra::test {

inline constexpr const char* GOOGLE_PATH = "/language/translate/v2";
inline constexpr const char* DEEPL_PATH = "/v2/translate";
inline constexpr const char* FREE_PATH = "/translate_a/single";

using Translate = std::function<std::string(const std::string&)>;

// The fakes' translation of one text.
inline std::string ja(const std::string& text) { return "訳" + text; }

// Every value of a form field, in order, as the server decoded it.
inline std::vector<std::string> field_values(const httplib::Request& req, const std::string& name) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < req.get_param_value_count(name.c_str()); ++i) {
        values.push_back(req.get_param_value(name.c_str(), i));
    }
    return values;
}

inline void reply_json(httplib::Response& res, const nlohmann::json& body) {
    res.set_content(body.dump(), "application/json; charset=UTF-8");
}

// Services that answer every text with `translate`, in their own reply formats.
inline Handler google_service(Translate translate = ja) {
    return [translate](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& q : field_values(req, "q")) items.push_back({{"translatedText", translate(q)}});
        reply_json(res, {{"data", {{"translations", items}}}});
    };
}

inline Handler deepl_service(Translate translate = ja) {
    return [translate](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& t : field_values(req, "text")) items.push_back({{"detected_source_language", "EN"}, {"text", translate(t)}});
        reply_json(res, {{"translations", items}});
    };
}

// The key-less endpoint answers line by line, one entry per line, as the real one does.
inline nlohmann::json free_reply(const std::vector<std::string>& lines) {
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        entries.push_back({lines[i] + (i + 1 < lines.size() ? "\n" : ""), "src", nullptr, nullptr, 10});
    }
    return {entries, nullptr, "en"};
}

inline Handler free_service(Translate translate = ja) {
    return [translate](const httplib::Request& req, httplib::Response& res) {
        std::vector<std::string> lines;
        const std::string q = req.get_param_value("q");
        for (std::size_t start = 0;;) {
            const auto end = q.find('\n', start);
            lines.push_back(translate(q.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        reply_json(res, free_reply(lines));
    };
}

inline Handler status_reply(int status, std::string body = "", std::string type = "text/plain") {
    return [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, type);
    };
}

// The first `n` calls go to `first`, the later ones to `then`.
inline Handler first_calls(int n, Handler first, Handler then) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [=](const httplib::Request& req, httplib::Response& res) { (++*calls <= n ? first : then)(req, res); };
}

// A temporary folder, four fake services and translators pointed at them.
class EngineFixture {
public:
    EngineFixture();
    ~EngineFixture();

    TranslatorOptions options() const;
    std::unique_ptr<Translator> make(const std::string& deepl_key = "", const std::string& google_key = "",
                                     const std::string& engine = "auto") const;

    std::filesystem::path cache_path() const { return dir_ / "cache.json"; }
    std::string cache_text() const;  // the cache file's bytes, "" when there is none
    void put_cache(const std::string& bytes) const;
    std::size_t total_requests() const;

    FakeServer google;
    FakeServer free;
    FakeServer deepl_free;
    FakeServer deepl_pro;
    std::chrono::milliseconds pause{0};
    std::chrono::milliseconds timeout{3000};

private:
    std::filesystem::path dir_;
};

}  // namespace vokra::test
