/*
 * Fills a combo box with the dictionaries that a loader delivers, and translates between its rows,
 * dictionary values and labels. add_to() comes first, as the other steps use the box; load() then
 * ends in fill() or in the failed state, from which a press on the box starts it again. Row i of
 * the box stands for entry i of list_, and the lookups rely on that.
 */
#include "app/window/dictionary_box.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>

#include "app/run/gui_queue.h"
#include "app/widgets/event_action.h"
#include "app/widgets/row_layout.h"
#include "app/window/window_context.h"

namespace vokra {

DictionaryBox::DictionaryBox(WindowContext& context, std::shared_ptr<VokraSearcher> searcher)
    : QObject(context.window), context_(context), searcher_(std::move(searcher)) {}

QComboBox* DictionaryBox::add_to(QHBoxLayout* row) {
    box_ = new QComboBox(context_.window);
    box_->setObjectName("dict_box");
    // A list that failed to load is asked for again when the user opens the box.
    on_event(
        box_, [](const QEvent& event) { return event.type() == QEvent::MouseButtonPress; }, [this] { retry(); },
        false);
    add_spaced(row, box_, 6, 6);
    return box_;
}

void DictionaryBox::load() {
    state_ = State::Loading;
    // Shown only while no row is selected, so it goes away once fill() selects one.
    box_->setPlaceholderText("（読み込み中）");
    start_dict_loader(
        searcher_, context_.queue, [this](const DictionaryList& list) { fill(list); },
        [this](const std::string& text) {
            state_ = State::Failed;
            box_->setPlaceholderText("（読み込み失敗）");
            context_.set_status(text);
        });
}

void DictionaryBox::retry() {
    // A press while a load is running, or after one has succeeded, starts nothing.
    if (state_ == State::Failed) load();
}

std::optional<std::string> DictionaryBox::current() const {
    const int i = box_->currentIndex();
    // Beyond the unselected box, this covers an empty list: its single row has index 0, which is
    // not below a size of 0, so no dictionary is named.
    if (i < 0 || static_cast<std::size_t>(i) >= list_.size()) return std::nullopt;
    return list_[static_cast<std::size_t>(i)].value;
}

// The row shown for an empty list does not count, although its index is 0 too.
bool DictionaryBox::current_is_default() const { return !list_.empty() && box_->currentIndex() == 0; }

std::string DictionaryBox::label(const std::optional<std::string>& dict) const {
    if (!dict) return "（既定）";
    for (const DictionaryEntry& entry : list_) {
        if (entry.value == *dict) return entry.label;
    }
    // A value that is not in the list, as before loading, serves as its own label.
    return *dict;
}

DictLabels DictionaryBox::labels() const {
    DictLabels labels{{std::nullopt, label(std::nullopt)}};
    for (const DictionaryEntry& entry : list_) labels.emplace(entry.value, label(entry.value));
    return labels;
}

void DictionaryBox::fill(const DictionaryList& list) {
    state_ = State::Loaded;
    // The list is replaced before the box, because clearing and adding rows can signal index
    // changes, and current() must not then read the old entries.
    list_ = list;
    box_->clear();
    if (list.empty()) box_->addItem("（既定）");
    for (const DictionaryEntry& entry : list) box_->addItem(QString::fromStdString(entry.label));
    box_->setCurrentIndex(0);
}

}  // namespace vokra
