#include "app/window/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

#include "lookup/engines.h"
#include "app/widgets/entry_list_dialog.h"
#include "lookup/history_client.h"
#include "app/widgets/event_action.h"
#include "app/run/gui_queue.h"
#include "app/view/result_view.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/size_bindings.h"
#include "app/widgets/status_line.h"
#include "app/widgets/text_size.h"
#include "app/widgets/ui_style.h"
#include "site/searcher.h"
#include "net/url.h"

namespace vokra {

namespace {

class LineEditKeyField : public KeyField {
public:
    explicit LineEditKeyField(QLineEdit* edit) : edit_(edit) {}
    std::string text() const override { return edit_->text().toStdString(); }
    void set_text(const std::string& text) override { edit_->setText(QString::fromStdString(text)); }
    bool edited() const override { return edit_->isModified(); }

private:
    QLineEdit* edit_;
};

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QLineEdit* masked_entry(QWidget* parent, const char* name) {
    auto* entry = named(new QLineEdit(parent), name);
    entry->setEchoMode(QLineEdit::Password);
    entry->setStyleSheet("lineedit-password-character: 8226;");  // "•" whatever the platform style uses
    return entry;
}

}  // namespace

MainWindow::MainWindow(WindowParts parts)
    : searcher_(std::move(parts.searcher)),
      translator_(std::move(parts.translator)),
      dialogs_(parts.dialogs ? std::move(parts.dialogs) : std::make_shared<QtDialogs>(this)),
      paths_(parts.paths),
      gui_queue_(std::make_shared<GuiQueue>(this)),
      settings_(parts.paths.settings),
      size_(settings_.size()),
      body_font_(text_font(clamp_size(size_))),
      entry_font_(text_font(clamp_size(size_))) {
    setWindowTitle(QString("ウクライナ語→日本語辞典（") + QString::fromStdString(url_host(searcher_->base_url())) +
                   " 変換）");
    resize(1000, 760);
    export_folder_ = paths_.settings.parent_path();
    ui_style_ = new UiStyle;
    ui_style_->setParent(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The rows' contents set the window's minimum size, so that the window grows when they
    // grow and no control is ever squeezed onto another; above it, the window keeps the size
    // that it was given or that the user chose.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    build_top_row(column);
    build_options_row(column);
    build_keys_row(column);
    build_status_row(column);
    build_result_area(column);

    gkey_field_ = std::make_unique<LineEditKeyField>(gkey_entry_);
    key_field_ = std::make_unique<LineEditKeyField>(key_entry_);
    api_keys_ = std::make_unique<ApiKeys>(std::move(parts.credentials), *gkey_field_, *key_field_);
    api_keys_->on_store_failure([this] {
        // Queued, so that it follows the status of the search run that saved the keys.
        QMetaObject::invokeMethod(this, [this] { set_status("資格情報ストアが使えないため、APIキーはこの実行中だけ使われます"); },
                                  Qt::QueuedConnection);
    });
    api_keys_->load(settings_, settings_.remember_keys());

    install_size_bindings(this, {[this](int d) { bump(d); }, [this] { reset_size(); },
                                 [this](const QWheelEvent& event) { on_wheel(event); }});
    apply_size();
    connect_actions();
    connect_history();

    entry_->setFocus();
    load_dict_list();
}

MainWindow::~MainWindow() { gui_queue_->close(); }

void MainWindow::build_top_row(QBoxLayout* column) {
    QHBoxLayout* row = add_row(column, {8, 8, 8, 8});
    build_nav_buttons(row);
    add_spaced(row, new QLabel("単語:", this));
    entry_ = named(new QLineEdit(this), "entry");
    add_spaced(row, entry_, 4, 4);
    btn_ = named(new QPushButton("検索", this), "btn");
    add_spaced(row, btn_, 4, 4);
    edit_btn_ = named(new QPushButton("修正", this), "edit_btn");
    add_spaced(row, edit_btn_, 12, 4);
    save_edit_btn_ = named(new QPushButton("保存", this), "save_edit_btn");
    add_spaced(row, save_edit_btn_, 4, 4);
    dict_box_ = named(new QComboBox(this), "dict_box");
    // A list that failed to load is asked for again when the user opens the box.
    on_event(
        dict_box_, [](const QEvent& event) { return event.type() == QEvent::MouseButtonPress; },
        [this] { retry_dict_list(); }, false);
    add_spaced(row, dict_box_, 6, 6);
    build_star(row);
    for (QToolButton* symbol : {back_btn_, forward_btn_, star_btn_}) symbol->setStyle(ui_style_);
    row->addStretch();
    char_widths_.insert(char_widths_.end(), {{entry_, 24}, {dict_box_, 30}});
}

void MainWindow::build_options_row(QBoxLayout* column) {
    QHBoxLayout* row = add_row(column, {8, 0, 8, 0});
    keep_en_ = named(new QCheckBox("英語原文を［ ］で併記", this), "keep_en");
    keep_en_->setChecked(settings_.keep_en());
    add_spaced(row, keep_en_);
    add_spaced(row, new QLabel("   翻訳:", this));
    engine_box_ = named(new QComboBox(this), "engine_box");
    for (const Engine& engine : ENGINES) {
        engine_box_->addItem(QString::fromUtf8(engine.label.data(), static_cast<qsizetype>(engine.label.size())));
    }
    engine_box_->setCurrentIndex(static_cast<int>(settings_.engine()));
    add_spaced(row, engine_box_, 4, 4);
    remember_ = named(new QCheckBox("APIキーを保存", this), "remember");
    remember_->setChecked(settings_.remember_keys());
    add_spaced(row, remember_, 10, 10);
    use_saved_ = named(new QCheckBox("保存した修正データを使う", this), "use_saved");
    use_saved_->setChecked(true);
    add_spaced(row, use_saved_, 10, 10);
    for (QCheckBox* box : {keep_en_, remember_, use_saved_}) box->setStyle(ui_style_);
    row->addStretch();
    char_widths_.push_back({engine_box_, 28});
}

void MainWindow::build_keys_row(QBoxLayout* column) {
    QHBoxLayout* row = add_row(column, {8, 4, 8, 0});
    add_spaced(row, new QLabel("Google APIキー:", this));
    gkey_entry_ = masked_entry(this, "gkey_entry");
    add_spaced(row, gkey_entry_, 4, 12);
    add_spaced(row, new QLabel("DeepL APIキー:", this));
    key_entry_ = masked_entry(this, "key_entry");
    add_spaced(row, key_entry_, 4, 4);
    row->addStretch();
    char_widths_.insert(char_widths_.end(), {{gkey_entry_, 22}, {key_entry_, 22}});
}

void MainWindow::build_status_row(QBoxLayout* column) {
    // Seen from the left: the status text, then the controls placed from the right edge.
    QHBoxLayout* row = add_row(column, {8, 4, 8, 4});
    status_ = make_status_line(this);
    add_spaced(row, status_, 0, 0, 1);
    build_list_buttons(row);
    auto* shrink = new QPushButton("A－", this);
    connect(shrink, &QPushButton::clicked, this, [this] { bump(-2); });
    add_spaced(row, shrink);
    size_label_ = named(new QLabel(this), "size_label");
    size_label_->setTextFormat(Qt::PlainText);
    add_spaced(row, size_label_, 4, 4);
    auto* enlarge = new QPushButton("A＋", this);
    connect(enlarge, &QPushButton::clicked, this, [this] { bump(2); });
    add_spaced(row, enlarge, 0, 16);
    save_btn_ = named(new QPushButton("HTMLを書き出す", this), "save_btn");
    add_spaced(row, save_btn_);
    char_widths_.insert(char_widths_.end(), {{enlarge, 4}, {shrink, 4}});
}

void MainWindow::build_result_area(QBoxLayout* column) {
    QHBoxLayout* area = add_row(column, {8, 8, 8, 8});
    txt_ = named(new ResultView(this), "txt");
    area->addWidget(txt_);
    column->setStretchFactor(area, 1);
}

std::optional<std::string> MainWindow::cur_dict() const {
    const int i = dict_box_->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= dict_values_.size()) return std::nullopt;
    return dict_values_[static_cast<std::size_t>(i)].value;
}

std::string_view MainWindow::selected_engine() const {
    const int i = engine_box_->currentIndex();
    return i < 0 || i >= static_cast<int>(std::size(ENGINES)) ? ENGINES[0].code : ENGINES[i].code;
}

void MainWindow::save_settings() {
    settings_.set_choices(selected_engine(), keep_en_->isChecked(), remember_->isChecked());
    api_keys_->save(remember_->isChecked());
    settings_.write(JsonEscape::Utf8);
}

void MainWindow::load_dict_list() {
    dict_list_ = DictListState::Loading;
    dict_box_->setPlaceholderText("（読み込み中）");
    start_dict_loader(
        searcher_, gui_queue_, [this](const DictionaryList& pairs) { apply(pairs); },
        [this](const std::string& text) {
            dict_list_ = DictListState::Failed;
            dict_box_->setPlaceholderText("（読み込み失敗）");
            set_status(text);
        });
}

void MainWindow::retry_dict_list() {
    if (dict_list_ == DictListState::Failed) load_dict_list();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    save_settings();
    QWidget::closeEvent(event);
}

void MainWindow::apply(const DictionaryList& pairs) {
    dict_list_ = DictListState::Loaded;
    dict_values_ = pairs;
    dict_box_->clear();
    if (pairs.empty()) dict_box_->addItem("（既定）");
    for (const DictionaryEntry& pair : pairs) dict_box_->addItem(QString::fromStdString(pair.label));
    dict_box_->setCurrentIndex(0);
}

}  // namespace vokra
