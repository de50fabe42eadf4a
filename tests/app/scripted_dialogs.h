#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/dialogs.h"

namespace vokra::test {

// Message boxes and the save dialog without a person: every call is recorded, questions take
// the next scripted answer (no when none is left), and the save dialog answers `save_path`.
class ScriptedDialogs : public Dialogs {
public:
    struct Call {
        std::string kind;  // "information", "error", "ask", "save_file"
        std::string title;
        std::string text;
    };

    std::vector<Call> calls;
    std::vector<SaveFileRequest> save_requests;
    std::deque<bool> answers;
    std::vector<DefaultAnswer> ask_defaults;  // of every question, in order
    std::optional<std::filesystem::path> save_path;

    void information(const std::string& title, const std::string& text) override {
        calls.push_back({"information", title, text});
    }
    void error(const std::string& title, const std::string& text) override { calls.push_back({"error", title, text}); }
    bool ask(const std::string& title, const std::string& text, DefaultAnswer default_answer) override {
        calls.push_back({"ask", title, text});
        ask_defaults.push_back(default_answer);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> save_file(const SaveFileRequest& request) override {
        calls.push_back({"save_file", request.title, request.proposed.string()});
        save_requests.push_back(request);
        return save_path;
    }
};

}  // namespace vokra::test
