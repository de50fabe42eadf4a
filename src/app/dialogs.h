#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace vokra {

// The window's message boxes and save dialog, behind an interface so that tests answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void information(const std::string& title, const std::string& text) = 0;
    virtual void error(const std::string& title, const std::string& text) = 0;
    virtual bool ask(const std::string& title, const std::string& text) = 0;  // yes/no; true for yes
    // The chosen path, with `suffix` appended when the name has none; nothing when cancelled.
    virtual std::optional<std::filesystem::path> save_file(const std::string& proposed_name,
                                                           const std::string& suffix) = 0;
};

// The real boxes and dialog, parented to the window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    void information(const std::string& title, const std::string& text) override;
    void error(const std::string& title, const std::string& text) override;
    bool ask(const std::string& title, const std::string& text) override;
    std::optional<std::filesystem::path> save_file(const std::string& proposed_name, const std::string& suffix) override;

private:
    QWidget* parent_;
};

}  // namespace vokra
