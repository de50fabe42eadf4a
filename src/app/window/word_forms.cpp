#include "app/window/word_forms.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPalette>

#include "app/run/gui_queue.h"
#include "app/view/view_colours.h"
#include "app/widgets/forms_line.h"
#include "app/window/window_context.h"

namespace vokra {

WordForms::WordForms(WindowContext& context, FormsDictionaryPaths paths)
    : QObject(context.window), context_(context), paths_(std::move(paths)) {
    context_.window->installEventFilter(this);
}

WordForms::~WordForms() = default;

bool WordForms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == context_.window && event->type() == QEvent::Paint) start_loading();
    return false;
}

void WordForms::start_loading() {
    if (loader_) return;
    context_.window->removeEventFilter(this);
    // The closure runs on the loading thread; what it posts runs on the window's thread while
    // the window, and so this part, is there.
    loader_ = std::make_unique<FormsDictionaryLoader>(
        paths_, [queue = context_.queue, this] { queue->post([this] { tell_failure(); }); });
    // A loader that could not start its thread has failed already and never calls back.
    if (loader_->state() == FormsDictionaryLoader::State::failed) context_.queue->post([this] { tell_failure(); });
}

std::shared_ptr<const FormsDictionary> WordForms::dictionary() {
    start_loading();
    return loader_->dictionary();
}

bool WordForms::loading() const { return !loader_ || loader_->state() == FormsDictionaryLoader::State::loading; }

void WordForms::tell_failure() {
    if (const auto failure = loader_->failure()) context_.set_status(failure->what());
}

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
