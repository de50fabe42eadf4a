#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include "lookup/forms_step.h"

class QBoxLayout;

namespace vokra {

class FormsLine;
struct WindowContext;

// The line above the result with the searched word's base forms or, when nothing was found,
// the suggestions ("もしかして"), each a link that searches it.
class WordForms : public QObject {
public:
    using Chosen = std::function<void(const std::string& word)>;

    explicit WordForms(WindowContext& context);

    QWidget* add_line(QBoxLayout* column);
    void on_chosen(Chosen chosen);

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

private:
    WindowContext& context_;
    FormsLine* line_ = nullptr;
    std::optional<OnLine> on_line_;
};

}  // namespace vokra
