// The text size: the size application and its triggers.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "app/widgets/char_width.h"
#include "app/window/main_window.h"
#include "app/view/result_view.h"
#include "app/widgets/text_size.h"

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
        probe.setText(size_text(digit * 11));
        widest = std::max(widest, probe.sizeHint().width());
    }
    return widest;
}

}  // namespace

void MainWindow::apply_size() {
    size_ = clamp_size(size_);
    body_font_.setPointSize(size_);
    entry_font_.setPointSize(size_);
    txt_->setFont(body_font_);
    entry_->setFont(entry_font_);
    ui_fonts_.apply(ui_size(size_));
    // The symbol buttons stay square, as tall as the push buttons beside them.
    const int row_height = btn_->sizeHint().height();
    for (QToolButton* symbol : {back_btn_, forward_btn_, star_btn_}) symbol->setFixedSize(row_height, row_height);
    for (const auto& [control, chars] : char_widths_) set_width_in_chars(control, chars);
    size_label_->setFixedWidth(size_label_width(*size_label_));
    size_label_->setText(size_text(size_));
    settings_.set_size(size_);
    settings_.write(JsonEscape::Ascii);
}

void MainWindow::bump(int d) {
    size_ += d;
    apply_size();
}

void MainWindow::reset_size() {
    size_ = DEFAULT_SIZE;
    apply_size();
}

void MainWindow::on_wheel(const QWheelEvent& event) { bump(wheel_step(event.angleDelta().y())); }

}  // namespace vokra
