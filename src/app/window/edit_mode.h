#pragma once

#include <QObject>

#include <string>
#include <vector>

#include "app/window/window_context.h"
#include "core/types.h"

class QHBoxLayout;
class QPushButton;

namespace vokra {

// Corrections: the view's edit mode ("修正") and saving what the view shows ("保存") as the
// shown word's correction.
class EditMode : public QObject, public EditGuard {
public:
    EditMode(WindowContext& context, const Shown& shown);

    void add_buttons(QHBoxLayout* row);

    void set(bool on);
    void toggle();
    void save();
    // The rows that the view shows now, edits included.
    std::vector<ResultRow> rows() const;

    // Asks before unsaved corrections are dropped; leaves edit mode unless the user keeps them.
    bool may_drop_edit(const std::string& title, const std::string& question) override;
    bool editing() const override { return on_; }

private:
    bool view_is_blank() const;
    bool unsaved() const;

    WindowContext& context_;
    const Shown& shown_;
    QPushButton* edit_btn_ = nullptr;
    QPushButton* save_btn_ = nullptr;
    bool on_ = false;
};

}  // namespace vokra
