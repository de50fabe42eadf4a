/*
 * Shows base forms or suggestions as links on one line and remembers the outcome, so that
 * show_again() can restore it after another display. add_line() has to run before on_chosen() or
 * show(), which use line_ unchecked.
 */
#include "app/window/word_forms.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPalette>

#include "app/view/view_colours.h"
#include "app/widgets/forms_line.h"
#include "app/window/window_context.h"

namespace vokra {

WordForms::WordForms(WindowContext& context) : QObject(context.window), context_(context) {}

QWidget* WordForms::add_line(QBoxLayout* column) {
    line_ = new FormsLine(context_.window);
    line_->follow_in_tab_order(context_.entry);
    column->addWidget(line_);
    return line_;
}

void WordForms::on_chosen(Chosen chosen) { line_->on_chosen(std::move(chosen)); }

void WordForms::show(const FormsOutcome& outcome, bool found) {
    on_line_ = OnLine{outcome, found};
    // The colour of the view's headings, worked out for the window's background.
    const QColor link = view_colours(line_->palette().color(QPalette::Window)).head;
    // Base forms win whether or not rows were found; suggestions appear only when both are
    // lacking. A found word without base forms empties the line, yet on_line_ still holds its
    // outcome.
    if (!outcome.base_forms.empty()) {
        line_->show_words("基本形:", outcome.base_forms, link);
    } else if (!found) {
        line_->show_words("もしかして:", outcome.suggestions, link);
    } else {
        line_->clear();
    }
}

void WordForms::clear() {
    on_line_.reset();
    if (line_) line_->clear();
}

void WordForms::show_again(const std::optional<OnLine>& on_line) {
    if (on_line) {
        show(on_line->outcome, on_line->found);
    } else {
        clear();
    }
}

}  // namespace vokra
