#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vokra {

// One line of the list: the stored id and the texts of its columns.
struct ListRow {
    std::int64_t id = 0;
    QStringList cells;
};

// A list of stored entries, for the history and the word book: Return or a double-click opens
// the current entry, Return in the filter field the first one, and Delete removes the selected
// ones, the selection staying at the same row. Texts are shown as plain text. The dialog grows
// and shrinks with the text size, within its screen.
class EntryListDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(std::int64_t id)> open;
        std::function<void(std::vector<std::int64_t> ids)> remove;
        std::function<void(const QString& filter)> filter;  // empty: the dialog has no filter field
    };

    EntryListDialog(QWidget* parent, const QString& title, const QStringList& headers, Actions actions);

    void set_rows(const std::vector<ListRow>& rows);
    QPushButton* add_button(const QString& text, std::function<void()> action);
    std::vector<std::int64_t> selected_ids() const;
    QString filter_text() const;
    // Whether Delete removes entries; when it cannot, the list's tooltip says why.
    void set_removable(bool removable, const QString& why);
    // Shows the dialog in front of the window, with the focus.
    void present();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void open_row(int row);

    // A size that grows with the text, within the screen.
    void fit_to_text();

    int sized_for_line_ = 0;
    Actions actions_;
    QLineEdit* filter_ = nullptr;
    QTableWidget* table_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    int row_after_delete_ = -1;  // where the selection goes once the rows come back; -1: the top
    bool removable_ = true;
};

}  // namespace vokra
