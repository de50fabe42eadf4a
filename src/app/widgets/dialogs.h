#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace vokra {

// What the save dialog shows: its title, the proposed file (in the folder to start in), the
// file-type filter, and the suffix appended to a chosen name that has none.
struct SaveFileRequest {
    std::string title;
    std::filesystem::path proposed;
    std::string filter;
    std::string suffix;
};

// Which answer of a question Return gives.
enum class DefaultAnswer { Yes, No };

// The window's message boxes and save dialog, behind an interface so that tests answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void information(const std::string& title, const std::string& text) = 0;
    virtual void error(const std::string& title, const std::string& text) = 0;
    // Yes or no, with Return giving `default_answer`; true for yes.
    virtual bool ask(const std::string& title, const std::string& text, DefaultAnswer default_answer) = 0;
    // The chosen path, with the request's suffix appended when the name has none; nothing when
    // cancelled.
    virtual std::optional<std::filesystem::path> save_file(const SaveFileRequest& request) = 0;
};

// The real boxes and dialog, parented to the window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    void information(const std::string& title, const std::string& text) override;
    void error(const std::string& title, const std::string& text) override;
    bool ask(const std::string& title, const std::string& text, DefaultAnswer default_answer) override;
    std::optional<std::filesystem::path> save_file(const SaveFileRequest& request) override;

private:
    QWidget* parent_;
};

}  // namespace vokra
