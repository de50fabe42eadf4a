#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace vokra {

// Where the reader pastes or types a text to read. What is pasted is cut to the characters that
// a text for reading keeps, before the editor ever holds it: a paste of megabytes would stall
// the window for seconds. `cut` runs when it was.
class ReadingEditor : public QPlainTextEdit {
public:
    ReadingEditor(QWidget* parent, std::function<void()> cut);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::function<void()> cut_;
};

}  // namespace vokra
