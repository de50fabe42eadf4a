#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "forms/cyrillic_typing.h"

class QLineEdit;

namespace vokra {

// While on, Latin keys typed into a line edit become Ukrainian letters as they are typed
// (CyrillicTyping), and the field's placeholder says so. Keys with Ctrl, Alt or Meta, and
// input-method text, pass untouched; moving the cursor or any other change of the text ends
// the run of keys, so that Backspace then erases as usual. Keys reach it whether or not the
// field's completion list is open.
class CyrillicFieldFilter : public QObject {
public:
    static constexpr const char* PLACEHOLDER = "ラテン文字で入力（例: kit → кіт）";

    explicit CyrillicFieldFilter(QLineEdit* field);

    // Off puts back the placeholder that the field had before.
    void set_on(bool on);
    bool on() const { return on_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const TypingEdit& edit);
    void end_run();
    void watch_completion_list();

    QLineEdit* field_;
    CyrillicTyping typing_;
    QPointer<QWidget> completion_list_;
    QString placeholder_;
    bool on_ = false;
    bool applying_ = false;
};

}  // namespace vokra
