#pragma once

#include <QObject>

#include <memory>

#include "forms/forms_dictionary.h"
#include "forms/forms_dictionary_loader.h"

namespace vokra {

struct WindowContext;

// The window's one word-form dictionary, for every part that needs it: loaded off the GUI
// thread from the window's first paint, so that its work does not compete with the start-up.
// A failure is one notice on the status line.
class FormsSource : public QObject {
public:
    FormsSource(WindowContext& context, FormsDictionaryPaths paths);
    ~FormsSource() override;

    // The dictionary once it is loaded; nothing before, and after a failure. A window that has
    // not been painted yet starts the loading here.
    std::shared_ptr<const FormsDictionary> dictionary();
    bool loading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_loading();
    void tell_failure();

    WindowContext& context_;
    FormsDictionaryPaths paths_;
    std::unique_ptr<FormsDictionaryLoader> loader_;
};

}  // namespace vokra
