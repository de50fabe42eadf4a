#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "history/book_export.h"
#include "lookup/dict_loader.h"

class QComboBox;
class QHBoxLayout;

namespace vokra {

struct WindowContext;

// The dictionary drop-down and its loading: loaded once at start, and again after a failure at
// the next search that reaches the site or when the user opens the box.
class DictionaryBox : public QObject {
public:
    DictionaryBox(WindowContext& context, std::shared_ptr<VokraSearcher> searcher);

    QComboBox* add_to(QHBoxLayout* row);
    void load();
    // Loads again only when the last load failed.
    void retry();

    // The value of the selected dictionary, or nothing while no listed one is selected.
    std::optional<std::string> current() const;
    // Whether the selected dictionary is the one the loaded list selects by default (its first).
    bool current_is_default() const;
    // What the list shows for a dictionary value.
    std::string label(const std::optional<std::string>& dict) const;
    // Every label the list shows, and the one for no dictionary value.
    DictLabels labels() const;

private:
    void fill(const DictionaryList& list);

    enum class State { Loading, Loaded, Failed };
    WindowContext& context_;
    std::shared_ptr<VokraSearcher> searcher_;
    QComboBox* box_ = nullptr;
    DictionaryList list_;
    State state_ = State::Loading;
};

}  // namespace vokra
