#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "lookup/app_paths.h"

class QLineEdit;
class QWidget;

namespace vokra {

class Dialogs;
class GuiQueue;
class ResultView;
class UiStyle;

// What the window's parts share: the window itself, the controls that more than one part
// works with, and the window's services. The window fills in the controls as it builds its
// rows; no part reaches them before that.
struct WindowContext {
    QWidget* window = nullptr;
    QLineEdit* entry = nullptr;  // the word field
    ResultView* view = nullptr;
    UiStyle* style = nullptr;    // the check boxes' and the symbol buttons'
    std::function<void(const std::string&)> set_status;
    std::shared_ptr<GuiQueue> queue;
    std::shared_ptr<Dialogs> dialogs;
    AppPaths paths;
    // Where the export dialogs start: the home folder, then the folder last exported to.
    std::filesystem::path export_folder;
};

// The record of the displayed result: its key, and the word while a found result is shown.
struct Shown {
    std::string key;
    std::string word;
};

// The one question that a part must have answered at once before it replaces the view: may
// the unsaved correction be dropped? Asking leaves edit mode when the answer is yes. A view
// that shows a new result stays editable while edit mode is on.
class EditGuard {
public:
    virtual ~EditGuard() = default;
    virtual bool may_drop_edit(const std::string& title, const std::string& question) = 0;
    virtual bool editing() const = 0;
};

}  // namespace vokra
