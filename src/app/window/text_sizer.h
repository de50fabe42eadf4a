#pragma once

#include <QFont>
#include <QObject>

#include <vector>

#include "app/widgets/char_width.h"
#include "app/widgets/ui_fonts.h"

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWheelEvent;

namespace vokra {

class Settings;
struct WindowContext;

// The text size: the view's and the word field's fonts, the controls' fonts and the widths
// and heights that follow them, the size buttons and label, and the keys and wheel that change
// it. Every change is kept in the settings file.
class TextSizer : public QObject {
public:
    TextSizer(WindowContext& context, Settings& settings);

    // A－, the size label and A＋.
    void add_controls(QHBoxLayout* row);
    // The control's width is counted in average characters of its font; `fit` may widen it to
    // its size hint, and with `least_chars` it may shrink to that many when its row is narrow.
    void keep_width(QWidget* control, int chars, WidthFit fit = WidthFit::Exact, int least_chars = 0);
    // The symbol button stays square, as tall as `reference`, a push button of its row.
    void keep_square(QToolButton* symbol);
    void set_height_reference(QWidget* reference) { height_reference_ = reference; }
    // The key and wheel bindings, application-wide.
    void install_bindings();

    int size() const { return size_; }
    void apply();
    void bump(int d);
    void reset();
    void on_wheel(const QWheelEvent& event);

private:
    WindowContext& context_;
    Settings& settings_;
    int size_;
    QFont body_font_;
    QFont entry_font_;
    UiFonts ui_fonts_;
    QLabel* size_label_ = nullptr;
    QWidget* height_reference_ = nullptr;
    struct CharWidth {
        QWidget* control;
        int chars;
        WidthFit fit;
        int least_chars;
    };
    std::vector<CharWidth> char_widths_;
    std::vector<QToolButton*> squares_;
};

}  // namespace vokra
