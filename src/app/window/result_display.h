#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/view/view_colours.h"
#include "app/window/window_context.h"
#include "app/window/word_forms.h"

class QTextDocument;

namespace vokra {

// What the view shows: a result's document, the record of it (the one owner of Shown) and a
// long result's first screen until its whole takes its place.
class ResultDisplay : public QObject {
public:
    ResultDisplay(WindowContext& context, WordForms& forms);

    const Shown& shown() const { return shown_; }
    // Counts every display, so that an answer that comes late can tell whether it was overtaken.
    std::uint64_t views_shown() const { return views_shown_; }

    // Replaces the view's content with a result's document, built in `colours`; `found` tells
    // whether it had rows (an empty result shows the not-found text), `partial` that its whole
    // follows. A found result's `record` becomes what is shown.
    void show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours, bool partial = false,
              const std::optional<Shown>& record = {});
    // A result's document in place of the first screen it completes, if the view still shows
    // that, or as a new result.
    void show_or_complete(const std::weak_ptr<QTextDocument>& completes, std::shared_ptr<QTextDocument> document,
                          bool found, const ViewColours& colours, bool partial, const std::optional<Shown>& record);
    // Shows the first screen of the request `run`, which its whole completes.
    void show_part(std::uint64_t run, std::shared_ptr<QTextDocument> document, const ViewColours& colours,
                   const std::optional<Shown>& record = {});
    // The request whose first screen the view shows, if it shows one.
    std::optional<std::uint64_t> first_screen_run() const;
    // A request that ends with its first screen on view and never completed (it failed, or a
    // newer request took over and showed nothing yet) leaves no partial result on view: with
    // `back`, the result it replaced comes back, with its record and forms line, as after a
    // failure that shows nothing; otherwise the view is left blank.
    enum class Withdrawal { back, blank };
    void withdraw_first_screen(std::uint64_t run, Withdrawal withdrawal);
    // Where a long result's whole document goes once its first screen is shown.
    using ShowWhole = std::function<void(std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole)>;
    ShowWhole show_whole();
    // The styles' colours for the view's background now, which a result is built with.
    ViewColours result_colours() const;

private:
    WindowContext& context_;
    WordForms& forms_;
    Shown shown_;
    std::uint64_t views_shown_ = 0;
    struct FirstScreen {
        std::uint64_t run = 0;
        std::weak_ptr<QTextDocument> document;
        Shown shown_before;
        std::optional<WordForms::OnLine> forms_before;
    };
    FirstScreen first_screen_;  // the last one shown
};

}  // namespace vokra
