// The text size: the size application and its triggers.
#include <QLabel>
#include <QLineEdit>
#include "app/result_view.h"
#include <QWheelEvent>

#include "app/char_width.h"
#include "app/main_window.h"
#include "app/text_size.h"

namespace vokra {

void MainWindow::apply_size() {
    // Clamped first, because the fonts, the label and the stored setting all take their size from
    // this value, and bump may have pushed it out of range.
    size_ = clamp_size(size_);
    body_font_.setPointSize(size_);
    entry_font_.setPointSize(size_);
    txt_->setFont(body_font_);
    entry_->setFont(entry_font_);
    ui_fonts_.apply(ui_size(size_));
    // Comes after the fonts are applied, since these widths are counted in characters of the
    // controls' fonts.
    for (const auto& [control, chars] : char_widths_) set_width_in_chars(control, chars);
    size_label_->setText(QString("文字 %1").arg(size_));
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
