#pragma once

#include <QObject>

#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace vokra {

class FlowRow;

// The "詳細設定" button and the rows that it shows or folds away (the options and the keys).
// On a screen too short for the whole window the rows fold away unless the user opened them;
// the user's choice holds from then on, whatever the screen or the text size.
class RowDisclosure : public QObject {
public:
    explicit RowDisclosure(QWidget* window);

    void add_row(FlowRow* row);
    void add_button(QHBoxLayout* row);
    // The height that the rows would add at `width` if they were open.
    int folded_height(int width) const;
    // Opens or folds the rows for a screen that is short of room or not; answers whether they
    // stay open on a short screen.
    bool fit_to(bool short_of_room);

private:
    void set_open(bool open);

    QWidget* window_;
    QPushButton* button_ = nullptr;
    std::vector<FlowRow*> rows_;
    std::optional<bool> chosen_;
};

}  // namespace vokra
