#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/forms_dictionary.h"
#include "forms/forms_dictionary_loader.h"
#include "lookup/forms_step.h"

class QBoxLayout;

namespace vokra {

class FormsLine;
struct WindowContext;

// The word forms: the dictionary, loaded off the GUI thread from the window's first paint, so
// that its work does not compete with the start-up (a failure is one notice on the status line),
// and the line above the result with the searched word's base forms or, when nothing was found,
// the suggestions ("もしかして"), each a link that searches it.
class WordForms : public QObject {
public:
    using Chosen = std::function<void(const std::string& word)>;

    WordForms(WindowContext& context, FormsDictionaryPaths paths);
    ~WordForms() override;

    QWidget* add_line(QBoxLayout* column);
    void on_chosen(Chosen chosen);

    // The dictionary once it is loaded; nothing before, and after a failure. A window that has
    // not been painted yet starts the loading here.
    std::shared_ptr<const FormsDictionary> dictionary();
    bool loading() const;

    // What a search run's forms step found, shown with its result; `found` tells whether the
    // result has rows.
    void show(const FormsOutcome& outcome, bool found);
    // Any other display: the line goes.
    void clear();
    // What the line shows now, which show_again puts back after another display.
    struct OnLine {
        FormsOutcome outcome;
        bool found = false;
    };
    const std::optional<OnLine>& on_line() const { return on_line_; }
    void show_again(const std::optional<OnLine>& on_line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_loading();
    void tell_failure();

    WindowContext& context_;
    FormsDictionaryPaths paths_;
    std::unique_ptr<FormsDictionaryLoader> loader_;
    FormsLine* line_ = nullptr;
    std::optional<OnLine> on_line_;
};

}  // namespace vokra
