#include "app/window/result_display.h"

#include <QApplication>
#include <QTextDocument>

#include "app/view/result_view.h"

namespace vokra {

ResultDisplay::ResultDisplay(WindowContext& context, WordForms& forms)
    : QObject(context.window), context_(context), forms_(forms) {}

void ResultDisplay::show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours,
                         bool partial, const std::optional<Shown>& record) {
    ++views_shown_;
    forms_.clear();
    if (!found) shown_.word.clear();
    if (found && record) shown_ = *record;
    // A new document comes unmodified and with nothing to undo, so no undo in edit mode can take
    // the view back to what it showed before. It keeps the view's edit mode.
    context_.view->set_colours(colours);
    context_.view->show_document(std::move(document), partial);
}

void ResultDisplay::show_or_complete(const std::weak_ptr<QTextDocument>& completes,
                                     std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours,
                                     bool partial, const std::optional<Shown>& record) {
    if (context_.view->shows_part(completes)) {
        // What waits for the whole (a save) finds the record of it.
        if (found && record) shown_ = *record;
        context_.view->show_whole(completes, std::move(document));
    } else {
        show(std::move(document), found, colours, partial, record);
    }
}

void ResultDisplay::show_part(std::uint64_t run, std::shared_ptr<QTextDocument> document, const ViewColours& colours,
                              const std::optional<Shown>& record) {
    // A first screen that follows another keeps what was on view before both.
    if (!first_screen_run()) first_screen_ = {run, {}, shown_, forms_.on_line()};
    first_screen_.run = run;
    first_screen_.document = document;
    show(std::move(document), true, colours, true, record);
}

std::optional<std::uint64_t> ResultDisplay::first_screen_run() const {
    if (!context_.view->shows_part(first_screen_.document)) return std::nullopt;
    return first_screen_.run;
}

void ResultDisplay::withdraw_first_screen(std::uint64_t run, Withdrawal withdrawal) {
    if (first_screen_run() != run) return;
    if (withdrawal == Withdrawal::back && context_.view->withdraw(first_screen_.document)) {
        shown_ = first_screen_.shown_before;
        forms_.show_again(first_screen_.forms_before);
        return;
    }
    show(std::make_shared<QTextDocument>(), false, result_colours());
}

ResultDisplay::ShowWhole ResultDisplay::show_whole() {
    return [this](std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole) {
        context_.view->show_whole(part, std::move(whole));
    };
}

ViewColours ResultDisplay::result_colours() const {
    return view_colours(QApplication::palette(context_.view).color(QPalette::Base));
}

}  // namespace vokra
