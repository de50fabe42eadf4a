/*
 * Shows stored entries in a table and turns keys, clicks and filter text into calls of the owner's
 * callbacks, without changing the entries itself. The owner fills the table through set_rows(),
 * and each item carries its entry's id, which opening and removing read back. A removal notes the
 * row where the selection should land, and the next set_rows() uses that note once. The size
 * follows the font's line height and is worked out again only when that height changes.
 */
#include "app/widgets/entry_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/widgets/screen_area.h"

namespace vokra {

EntryListDialog::EntryListDialog(QWidget* parent, const QString& title, const QStringList& headers, Actions actions)
    : QDialog(parent), actions_(std::move(actions)) {
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    if (actions_.filter) {
        filter_ = new QLineEdit(this);
        filter_->setObjectName("filter");
        filter_->setPlaceholderText("絞り込み");
        connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) { actions_.filter(text); });
        // Return opens the top row; with no rows, open_row() finds no item and does nothing.
        connect(filter_, &QLineEdit::returnPressed, this, [this] { open_row(0); });
        column->addWidget(filter_);
    }
    table_ = new QTableWidget(0, static_cast<int>(headers.size()), this);
    table_->setObjectName("entries");
    table_->setHorizontalHeaderLabels(headers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // The word takes the room; the dictionary and the time keep to their texts.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Activation is Return and, with every desktop style here, a double-click.
    connect(table_, &QTableWidget::activated, this, [this](const QModelIndex& index) { open_row(index.row()); });
    table_->installEventFilter(this);
    column->addWidget(table_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    column->addLayout(buttons_);
    add_button("閉じる", [this] { close(); });
    fit_to_text();
}

void EntryListDialog::fit_to_text() {
    // About 640 × 480 at the default text size.
    const int line = fontMetrics().height();
    // A line height of 20 asks for 640 × 480. The parent, when there is one, decides which usable
    // area limits it.
    const Extent size = fit_dialog({line * 32, line * 24}, usable_area(parentWidget() ? *parentWidget() : *this));
    resize(size.width, size.height);
    sized_for_line_ = line;
}

void EntryListDialog::changeEvent(QEvent* event) {
    // A font change that leaves the line height alone keeps the current size, including one the
    // user has dragged.
    if (event->type() == QEvent::FontChange && fontMetrics().height() != sized_for_line_) fit_to_text();
    QDialog::changeEvent(event);
}

void EntryListDialog::set_rows(const std::vector<ListRow>& rows) {
    // Going through zero rows deletes the old items and their selection, so no id of the previous
    // list remains.
    table_->setRowCount(0);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ListRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            auto* item = new QTableWidgetItem(row.cells[c]);
            // The id is read back from column 0, so a row needs at least one cell.
            item->setData(Qt::UserRole, static_cast<qlonglong>(row.id));
            table_->setItem(r, c, item);
        }
    }
    // After rows 2 and 3 of five are deleted, the note is 2 and the old row 4, now at 2, becomes
    // current. After rows 3 and 4 are deleted, 3 is cut to the last row, 2. Without a note, -1
    // becomes 0, the top; an empty list gives -1 and no current cell.
    const int row = std::min(std::max(row_after_delete_, 0), static_cast<int>(rows.size()) - 1);
    row_after_delete_ = -1;
    if (row >= 0) table_->setCurrentCell(row, 0);
}

void EntryListDialog::open_row(int row) {
    if (const QTableWidgetItem* item = table_->item(row, 0)) actions_.open(item->data(Qt::UserRole).toLongLong());
}

QPushButton* EntryListDialog::add_button(const QString& text, std::function<void()> action) {
    auto* button = new QPushButton(text, this);
    // A push button in a dialog is auto-default otherwise, and Return in the filter field would
    // also press it.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    // The first button, Close, goes in after the stretch at index 1. Later ones go in just before
    // the last item, so they stand in the order added and Close stays rightmost.
    buttons_->insertWidget(buttons_->count() - (buttons_->count() > 1 ? 1 : 0), button);
    return button;
}

std::vector<std::int64_t> EntryListDialog::selected_ids() const {
    std::vector<std::int64_t> ids;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        ids.push_back(table_->item(index.row(), 0)->data(Qt::UserRole).toLongLong());
    }
    return ids;
}

bool EntryListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        if (auto ids = selected_ids(); removable_ && !ids.empty()) {
            // The selected rows come in no promised order, so the topmost is searched for.
            int first = table_->rowCount();
            for (const QModelIndex& index : table_->selectionModel()->selectedRows()) first = std::min(first, index.row());
            // Noted before the callback runs, because the callback may call set_rows() itself.
            row_after_delete_ = first;
            actions_.remove(std::move(ids));
        }
        // Delete is taken even when nothing can be removed, so the table never handles it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EntryListDialog::set_removable(bool removable, const QString& why) {
    removable_ = removable;
    table_->setToolTip(removable ? QString() : why);
}

QString EntryListDialog::filter_text() const { return filter_ ? filter_->text() : QString(); }

void EntryListDialog::present() {
    if (fontMetrics().height() != sized_for_line_) fit_to_text();
    show();
    raise();
    activateWindow();
}

}  // namespace vokra
