#pragma once

#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/api_keys.h"
#include "app/app_paths.h"
#include "app/credentials.h"
#include "app/dict_loader.h"
#include "app/settings.h"
#include "app/ui_fonts.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWheelEvent;

namespace vokra {

class GuiQueue;

// What the window is built on; tests pass fakes.
struct WindowParts {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<CredentialStore> credentials;
    AppPaths paths;
};

// The application's one window: its controls, the settings, the text size, the API keys and
// the dictionary list. Everything here belongs to the GUI thread.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(WindowParts parts);
    ~MainWindow() override;

    // The value of the selected dictionary, or nothing while no listed one is selected.
    std::optional<std::string> cur_dict() const;
    // The code of the selected engine, or the first code when none is selected.
    std::string_view selected_engine() const;
    // Stores the engine, the two stored check boxes and the keys. Never fails.
    void save_settings();

    int text_size() const { return size_; }
    void apply_size();
    void bump(int d);
    void reset_size();
    void on_wheel(const QWheelEvent& event);

private:
    void build_top_row(QBoxLayout* column);
    void build_options_row(QBoxLayout* column);
    void build_keys_row(QBoxLayout* column);
    void build_status_row(QBoxLayout* column);
    void build_result_area(QBoxLayout* column);
    void apply(const DictionaryList& pairs);

    std::shared_ptr<VokraSearcher> searcher_;
    std::shared_ptr<GuiQueue> gui_queue_;
    Settings settings_;
    int size_;
    QFont body_font_;
    QFont entry_font_;
    UiFonts ui_fonts_;
    DictionaryList dict_values_;

    QLineEdit* entry_ = nullptr;
    QPushButton* btn_ = nullptr;
    QPushButton* edit_btn_ = nullptr;
    QPushButton* save_edit_btn_ = nullptr;
    QComboBox* dict_box_ = nullptr;
    QCheckBox* keep_en_ = nullptr;
    QComboBox* engine_box_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QCheckBox* use_saved_ = nullptr;
    QLineEdit* gkey_entry_ = nullptr;
    QLineEdit* key_entry_ = nullptr;
    QPushButton* save_btn_ = nullptr;
    QLabel* size_label_ = nullptr;
    QLabel* status_ = nullptr;
    QTextEdit* txt_ = nullptr;
    // Controls whose width is counted in average characters of their font.
    std::vector<std::pair<QWidget*, int>> char_widths_;

    std::unique_ptr<KeyField> gkey_field_;
    std::unique_ptr<KeyField> key_field_;
    std::unique_ptr<ApiKeys> api_keys_;
};

}  // namespace vokra
