/*
 * Folds and opens a set of rows together, by the user's click or by the room on the screen, with
 * the click stored in chosen_ and put before the room from then on.
 */
#include "app/window/row_disclosure.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/widgets/flow_row.h"
#include "app/widgets/row_layout.h"

namespace vokra {

RowDisclosure::RowDisclosure(QWidget* window) : QObject(window), window_(window) {}

void RowDisclosure::add_row(FlowRow* row) { rows_.push_back(row); }

void RowDisclosure::add_button(QHBoxLayout* row) {
    button_ = new QPushButton("詳細設定", window_);
    button_->setObjectName("more_btn");
    button_->setCheckable(true);
    button_->setChecked(true);
    button_->setToolTip("オプションとAPIキーの段を表示／非表示");
    // clicked and not toggled: the setChecked() in set_open() does not emit it, so a fold for lack
    // of room is not taken for the user's choice.
    connect(button_, &QPushButton::clicked, this, [this](bool open) {
        chosen_ = open;
        // The window fits itself to the rows' new room when its layout next asks.
        set_open(open);
    });
    add_spaced(row, button_, 10, 0);
}

int RowDisclosure::folded_height(int width) const {
    int height = 0;
    for (const FlowRow* row : rows_) {
        // Open rows already have their height in the window and add nothing here.
        if (row->collapsed()) height += row->expanded_height(width);
    }
    return height;
}

bool RowDisclosure::fit_to(bool short_of_room) {
    const bool open = chosen_.value_or(!short_of_room);
    set_open(open);
    return open && short_of_room;
}

void RowDisclosure::set_open(bool open) {
    for (FlowRow* row : rows_) row->set_collapsed(!open);
    button_->setChecked(open);
}

}  // namespace vokra
