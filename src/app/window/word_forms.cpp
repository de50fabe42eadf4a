#include "app/window/word_forms.h"

#include <QBoxLayout>
#include <QPalette>

#include "app/run/gui_queue.h"
#include "app/view/view_colours.h"
#include "app/widgets/forms_line.h"
#include "app/window/window_context.h"

namespace vokra {

WordForms::WordForms(WindowContext& context, FormsDictionaryPaths paths)
    : QObject(context.window),
      context_(context),
      // The closure runs on the loading thread; what it posts runs on the window's thread while
      // the window, and so this part, is there.
      loader_(std::move(paths), [queue = context.queue, this] { queue->post([this] { tell_failure(); }); }) {
    // A loader that could not start its thread has failed already and never calls back.
    if (loader_.state() == FormsDictionaryLoader::State::failed) context_.queue->post([this] { tell_failure(); });
}

WordForms::~WordForms() = default;

void WordForms::tell_failure() {
    if (const auto failure = loader_.failure()) context_.set_status(failure->what());
}

void WordForms::add_line(QBoxLayout* column) {
    line_ = new FormsLine(context_.window);
    column->addWidget(line_);
}

void WordForms::on_chosen(Chosen chosen) { line_->on_chosen(std::move(chosen)); }

void WordForms::show(const FormsOutcome& outcome, bool found) {
    // The colour of the view's headings, worked out for the window's background.
    const QColor link = view_colours(line_->palette().color(QPalette::Window)).head;
    if (!outcome.base_forms.empty()) {
        line_->show_words("基本形:", outcome.base_forms, link);
    } else if (!found) {
        line_->show_words("もしかして:", outcome.suggestions, link);
    } else {
        line_->clear();
    }
}

void WordForms::clear() {
    if (line_) line_->clear();
}

}  // namespace vokra
