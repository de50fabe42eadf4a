/*
 * Holds one text size and derives fonts, row heights and control widths from it. The buttons, keys
 * and wheel change size_ through bump() or reset(), and both end in apply(), which clamps the
 * size, lays it on everything registered and saves it. Controls are registered first with
 * keep_width() and keep_square(), which only record them until the next apply().
 */
#include "app/window/text_sizer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "app/view/result_view.h"
#include "app/widgets/char_width.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/size_bindings.h"
#include "app/widgets/text_size.h"
#include "app/window/window_context.h"
#include "lookup/settings.h"

namespace vokra {

namespace {

QString size_text(int n) { return QString("文字 %1").arg(n); }

// One width for every two-digit size, the widest, so that the buttons beside the label stay
// where they are while the user clicks through the sizes.
int size_label_width(const QLabel& label) {
    QLabel probe;
    probe.setFont(label.font());
    int widest = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        // The sizes tried are 11, 22 and so on to 99: in a proportional font digits may differ in
        // width, and doubling each one finds the widest.
        probe.setText(size_text(digit * 11));
        widest = std::max(widest, probe.sizeHint().width());
    }
    return widest;
}

}  // namespace

// The fonts start from the clamped size, while size_ holds the setting as read until the first
// apply() clamps it too.
TextSizer::TextSizer(WindowContext& context, Settings& settings)
    : QObject(context.window),
      context_(context),
      settings_(settings),
      size_(settings.size()),
      body_font_(text_font(clamp_size(size_))),
      entry_font_(text_font(clamp_size(size_))) {}

void TextSizer::add_controls(QHBoxLayout* row) {
    QWidget* window = context_.window;
    auto* shrink = new QPushButton("A－", window);
    connect(shrink, &QPushButton::clicked, this, [this] { bump(-2); });
    add_spaced(row, shrink);
    size_label_ = new QLabel(window);
    size_label_->setObjectName("size_label");
    size_label_->setTextFormat(Qt::PlainText);
    add_spaced(row, size_label_, 4, 4);
    auto* enlarge = new QPushButton("A＋", window);
    connect(enlarge, &QPushButton::clicked, this, [this] { bump(2); });
    add_spaced(row, enlarge, 0, 16);
    keep_width(enlarge, 4);
    keep_width(shrink, 4);
}

void TextSizer::keep_width(QWidget* control, int chars, WidthFit fit, int least_chars) {
    char_widths_.push_back({control, chars, fit, least_chars});
}

void TextSizer::keep_square(QToolButton* symbol) { squares_.push_back(symbol); }

void TextSizer::install_bindings() {
    install_size_bindings(context_.window, {[this](int d) { bump(d); }, [this] { reset(); },
                                            [this](const QWheelEvent& event) { on_wheel(event); }});
}

void TextSizer::apply() {
    // Clamping here covers every caller, and steps past a limit do not pile up: after several
    // presses of A＋ at the largest size, one press of A－ already makes the text smaller.
    size_ = clamp_size(size_);
    body_font_.setPointSize(size_);
    entry_font_.setPointSize(size_);
    context_.view->setFont(body_font_);
    context_.entry->setFont(entry_font_);
    ui_fonts_.apply(ui_size(size_));
    // Measured after the fonts are set, as the size hint depends on them. The height reference and
    // the size label must both exist before the first apply(), since neither is checked for null.
    const int row_height = height_reference_->sizeHint().height();
    for (QToolButton* symbol : squares_) symbol->setFixedSize(row_height, row_height);
    // Check boxes too, so that one is as tall as another whichever line the window's width puts it on.
    for (QCheckBox* box : context_.window->findChildren<QCheckBox*>()) box->setMinimumHeight(row_height);
    // Widths counted in characters depend on each control's font, so they too come after the font
    // change.
    for (const auto& [control, chars, fit, least_chars] : char_widths_) set_width_in_chars(control, chars, fit, least_chars);
    size_label_->setFixedWidth(size_label_width(*size_label_));
    size_label_->setText(size_text(size_));
    settings_.set_size(size_);
    settings_.write(JsonEscape::Ascii);
}

void TextSizer::bump(int d) {
    size_ += d;
    apply();
}

void TextSizer::reset() {
    size_ = DEFAULT_SIZE;
    apply();
}

// Only the vertical part of the wheel's turn counts.
void TextSizer::on_wheel(const QWheelEvent& event) { bump(wheel_step(event.angleDelta().y())); }

}  // namespace vokra
