/*
 * Builds the two rows of search options and moves their values between the window, the saved
 * settings, the key store and the translator. add_options_row and add_keys_row create the
 * controls, and load_keys then wraps the key entries and fills them, so it must follow
 * add_keys_row. The readers ask the controls at each call, so a change counts from the next search
 * without any signal being connected. save needs both rows and load_keys to have run.
 */
#include "app/window/option_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <iterator>
#include <string>

#include "app/widgets/row_layout.h"
#include "app/widgets/ui_style.h"
#include "app/window/text_sizer.h"
#include "app/window/window_context.h"
#include "core/whitespace.h"
#include "lookup/api_keys.h"
#include "lookup/engines.h"
#include "lookup/settings.h"
#include "translate/translator.h"

namespace vokra {

namespace {

// Lets ApiKeys read and fill a key entry through the KeyField interface, without handling the
// widget itself.
class LineEditKeyField : public KeyField {
public:
    explicit LineEditKeyField(QLineEdit* edit) : edit_(edit) {}
    std::string text() const override { return edit_->text().toStdString(); }
    void set_text(const std::string& text) override { edit_->setText(QString::fromStdString(text)); }
    // setText clears QLineEdit's modified flag, so a key put in by set_text does not count as
    // edited; typing by the user does.
    bool edited() const override { return edit_->isModified(); }

private:
    // Not owned: the entry belongs to the window it was created in.
    QLineEdit* edit_;
};

QCheckBox* check_box(QWidget* parent, const char* text, const char* name, bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QLineEdit* masked_entry(QWidget* parent, const char* name) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setEchoMode(QLineEdit::Password);
    entry->setStyleSheet("lineedit-password-character: 8226;");  // "•" whatever the platform style uses
    return entry;
}

// Spaces around a pasted key are dropped before it is used.
std::string trimmed(const QLineEdit* entry) { return std::string(trim(entry->text().toStdString())); }

}  // namespace

OptionRows::OptionRows(WindowContext& context, Settings& settings, TextSizer& sizer)
    : QObject(context.window), context_(context), settings_(settings), sizer_(sizer) {}

OptionRows::~OptionRows() = default;

FlowRow* OptionRows::add_options_row(QBoxLayout* column) {
    QWidget* window = context_.window;
    FlowRow* row = add_row(column, {8, 0, 8, 0});
    keep_en_ = check_box(window, "英語原文を［ ］で併記", "keep_en", settings_.keep_en());
    add_spaced(row, keep_en_);
    add_spaced(row, new QLabel("   翻訳:", window));
    engine_box_ = new QComboBox(window);
    engine_box_->setObjectName("engine_box");
    // Items are added in the order of ENGINES, so a row's index is also its index in that table.
    // The saved choice below and engine() both depend on this.
    for (const Engine& engine : ENGINES) {
        // The length is passed along, so the label need not end in a null character.
        engine_box_->addItem(QString::fromUtf8(engine.label.data(), static_cast<qsizetype>(engine.label.size())));
    }
    engine_box_->setCurrentIndex(static_cast<int>(settings_.engine()));
    add_spaced(row, engine_box_, 4, 4);
    remember_ = check_box(window, "APIキーを保存", "remember", settings_.remember_keys());
    add_spaced(row, remember_, 10, 10);
    // Starts ticked in each session; save() does not store this choice.
    use_saved_ = check_box(window, "保存した修正データを使う", "use_saved", true);
    add_spaced(row, use_saved_, 10, 10);
    // QWidget::setStyle does not take ownership, so the style has to outlive these boxes.
    for (QCheckBox* box : {keep_en_, remember_, use_saved_}) box->setStyle(context_.style);
    row->addStretch();
    sizer_.keep_width(engine_box_, 28);
    return row;
}

FlowRow* OptionRows::add_keys_row(QBoxLayout* column) {
    QWidget* window = context_.window;
    FlowRow* row = add_row(column, {8, 4, 8, 0});
    add_spaced(row, new QLabel("Google APIキー:", window));
    gkey_entry_ = masked_entry(window, "gkey_entry");
    add_spaced(row, gkey_entry_, 4, 12);
    add_spaced(row, new QLabel("DeepL APIキー:", window));
    key_entry_ = masked_entry(window, "key_entry");
    add_spaced(row, key_entry_, 4, 4);
    row->addStretch();
    sizer_.keep_width(gkey_entry_, 22);
    sizer_.keep_width(key_entry_, 22);
    return row;
}

void OptionRows::load_keys(std::shared_ptr<CredentialStore> credentials) {
    gkey_field_ = std::make_unique<LineEditKeyField>(gkey_entry_);
    key_field_ = std::make_unique<LineEditKeyField>(key_entry_);
    // Receives the two field objects by dereference, so they are created first and must stay alive
    // as long as it uses them.
    api_keys_ = std::make_unique<ApiKeys>(std::move(credentials), *gkey_field_, *key_field_);
    // Registered before load, so that a failure while the keys are being read is reported too.
    api_keys_->on_store_failure([this] {
        // Queued, so that it follows the status of the search run that saved the keys.
        QMetaObject::invokeMethod(
            this, [this] { context_.set_status("パスワード保管庫が使えないため、APIキーはこの実行中だけ使われます"); },
            Qt::QueuedConnection);
    });
    api_keys_->load(settings_, settings_.remember_keys());
}

bool OptionRows::keep_english() const { return keep_en_->isChecked(); }

bool OptionRows::use_saved() const { return use_saved_->isChecked(); }

std::string_view OptionRows::engine() const {
    const int i = engine_box_->currentIndex();
    // A combo box without a selection reports -1; that, or an index past the table, gives the
    // first engine.
    return i < 0 || i >= static_cast<int>(std::size(ENGINES)) ? ENGINES[0].code : ENGINES[i].code;
}

void OptionRows::hand_to(Translator& translator) const {
    // The DeepL key goes first and the Google key second. Both are strings, so the compiler would
    // accept them swapped.
    translator.set_settings(trimmed(key_entry_), trimmed(gkey_entry_), std::string(engine()));
}

// The choices are set before the write, so that the file holds the current ones. The box as it
// stands now, not the value saved earlier, decides how the keys are kept.
void OptionRows::save() {
    settings_.set_choices(engine(), keep_en_->isChecked(), remember_->isChecked());
    api_keys_->save(remember_->isChecked());
    settings_.write(JsonEscape::Utf8);
}

}  // namespace vokra
