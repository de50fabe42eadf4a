#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "forms/forms_dictionary.h"
#include "forms/forms_dictionary_loader.h"
#include "lookup/forms_step.h"

class QBoxLayout;

namespace vokra {

class FormsLine;
struct WindowContext;

// The word forms: the dictionary, loaded off the GUI thread from the start (a failure is one
// notice on the status line), and the line above the result with the searched word's base
// forms or, when nothing was found, the suggestions ("もしかして"), each a link that searches it.
class WordForms : public QObject {
public:
    using Chosen = std::function<void(const std::string& word)>;

    WordForms(WindowContext& context, FormsDictionaryPaths paths);
    ~WordForms() override;

    void add_line(QBoxLayout* column);
    void on_chosen(Chosen chosen);

    // The dictionary once it is loaded; nothing before, and after a failure.
    std::shared_ptr<const FormsDictionary> dictionary() const { return loader_.dictionary(); }
    bool loading() const { return loader_.state() == FormsDictionaryLoader::State::loading; }

    // What a search run's forms step found, shown with its result; `found` tells whether the
    // result has rows.
    void show(const FormsOutcome& outcome, bool found);
    // Any other display: the line goes.
    void clear();

private:
    void tell_failure();

    WindowContext& context_;
    FormsDictionaryLoader loader_;
    FormsLine* line_ = nullptr;
};

}  // namespace vokra
