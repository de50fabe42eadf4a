#pragma once

#include <QObject>

#include <memory>
#include <string_view>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vokra {

class ApiKeys;
class FlowRow;
class CredentialStore;
class KeyField;
class Settings;
class TextSizer;
class Translator;
struct WindowContext;

// The options row (English kept, the engine, remembering the keys, using saved corrections)
// and the API-key row, with the keys' way between their fields, the credential store and the
// settings file.
class OptionRows : public QObject {
public:
    OptionRows(WindowContext& context, Settings& settings, TextSizer& sizer);
    ~OptionRows() override;

    FlowRow* add_options_row(QBoxLayout* column);
    FlowRow* add_keys_row(QBoxLayout* column);
    // Once the key row is there: the keys come from the store, or from an older settings file.
    void load_keys(std::shared_ptr<CredentialStore> credentials);

    bool keep_english() const;
    bool use_saved() const;
    // The code of the selected engine, or the first code when none is selected.
    std::string_view engine() const;
    // The keys as typed and the engine, for the next translation.
    void hand_to(Translator& translator) const;
    // Stores the engine, the two stored check boxes and the keys. Never fails.
    void save();

private:
    WindowContext& context_;
    Settings& settings_;
    TextSizer& sizer_;
    QCheckBox* keep_en_ = nullptr;
    QComboBox* engine_box_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QCheckBox* use_saved_ = nullptr;
    QLineEdit* gkey_entry_ = nullptr;
    QLineEdit* key_entry_ = nullptr;
    std::unique_ptr<KeyField> gkey_field_;
    std::unique_ptr<KeyField> key_field_;
    std::unique_ptr<ApiKeys> api_keys_;
};

}  // namespace vokra
