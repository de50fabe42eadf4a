/*
 * Drives a real MainWindow over the fakes of WindowTest and checks what the user sees, what the
 * settings file holds and what reaches the credential store. A test puts its settings, stored keys
 * and site answers in place before start(), because the window takes them up from there. The
 * settings file is compared as exact text, so the order of members, the spacing and the escapes
 * count as behaviour. The dictionary list and search results arrive from other threads through the
 * event loop, so those tests wait with qWaitFor or wait_for_loader before they look. The later
 * part covers layout, text size, keys and the loading of the list.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/widgets/cyrillic_field_filter.h"
#include "app/widgets/word_field.h"
#include "app/window/main_window.h"
#include "window_fixture.h"
#include "app/widgets/text_size.h"
#include "support/memory_store.h"
#include "site/searcher.h"
#include "support/deep_json.h"
#include "support/fake_server.h"

namespace vokra {
namespace {

// The home folder is new and empty, so what is seen here are the built-in defaults. The start
// writes the text size and leaves the other choices out of the file until save_settings runs.
TEST_F(WindowTest, FirstStartShowsEveryDefaultAndWritesTheSizeAlone) {
    start();
    EXPECT_EQ(window_->windowTitle(), "ウクライナ語→日本語辞典（127.0.0.1 変換）");
    EXPECT_EQ(control<QLabel>("size_label")->text(), "文字 18");
    EXPECT_EQ(control<QComboBox>("engine_box")->currentText(), "自動（キーがあればAPIを使用）");
    EXPECT_EQ(control<QComboBox>("engine_box")->count(), 4);
    EXPECT_FALSE(control<QCheckBox>("keep_en")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("remember")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("use_saved")->isChecked());
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "");
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "");
    EXPECT_EQ(control<QLineEdit>("entry")->text(), "");
    // The loader's answer reaches the box through the event loop, which has not run since start().
    // The box is therefore still in its loading state; handling events before these lines would
    // make them a race.
    const auto* dict_box = control<QComboBox>("dict_box");
    EXPECT_EQ(dict_box->count(), 0);
    EXPECT_EQ(dict_box->currentIndex(), -1);
    EXPECT_EQ(dict_box->placeholderText(), "（読み込み中）");
    EXPECT_EQ(window_->cur_dict(), std::nullopt);
    EXPECT_EQ(control<QLabel>("status")->text(), "");
    EXPECT_TRUE(control<QTextEdit>("txt")->document()->isEmpty());
    EXPECT_TRUE(control<QTextEdit>("txt")->isReadOnly());
    EXPECT_EQ(control<QPushButton>("btn")->text(), "検索");
    EXPECT_EQ(control<QPushButton>("edit_btn")->text(), "修正");
    EXPECT_EQ(control<QPushButton>("save_edit_btn")->text(), "保存");
    EXPECT_EQ(control<QPushButton>("save_btn")->text(), "HTMLを書き出す");
    EXPECT_EQ(control<QCheckBox>("keep_en")->text(), "英語原文を［ ］で併記");
    EXPECT_EQ(control<QCheckBox>("remember")->text(), "APIキーを保存");
    EXPECT_EQ(control<QCheckBox>("use_saved")->text(), "保存した修正データを使う");
    // The texts are compared whole, so the three spaces before "翻訳" are part of the label.
    for (const char* text : {"単語:", "   翻訳:", "Google APIキー:", "DeepL APIキー:"}) EXPECT_NE(label(text), nullptr);
    for (const char* text : {"A＋", "A－"}) EXPECT_NE(button(text), nullptr);
    EXPECT_EQ(settings_file(), R"({"font_size": 18})");
}

TEST_F(WindowTest, TheWordFieldHasTheFocus) {
    // QApplication::focusWidget() gives nothing while no window of the application is active, so
    // start() alone would not do.
    start_shown();
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("entry"));
}

// The defaults replace what cannot be read, but the user is told where the old file is kept.
TEST_F(WindowTest, AnUnreadableSettingsFileGivesTheDefaultsAndIsKeptAsideWithANotice) {
    // In turn: valid JSON that is not an object, an object cut short, a string with the byte 0xff,
    // which UTF-8 does not allow, a bare number, and a deeply nested member. The third names size
    // 30, yet the start must give 18: nothing is salvaged from a file that cannot be read.
    for (const std::string& bytes : {std::string("[1, 2]"), std::string("{\"engine\": \"deepl\","),
                                     std::string("{\"font_size\": 30, \"engine\": \"deepl\xff\"}"), std::string("7"),
                                     test::nested_member(100'000)}) {
        // The home folder stays the same through the loop, so from the second pass on a .bak file
        // is already there and must be replaced by the newer bytes.
        put_settings(bytes);
        start();
        EXPECT_EQ(control<QLabel>("size_label")->text(), "文字 18");
        EXPECT_EQ(control<QComboBox>("engine_box")->currentIndex(), 0);
        EXPECT_EQ(control<QLabel>("status")->text(), "※読めなかった設定ファイルは .vokra_ja.json.bak に移しました");
        EXPECT_EQ(settings_file(), R"({"font_size": 18})");
        // Compared inside EXPECT_TRUE so that a failure does not print the contents, which are
        // long for the nested case.
        EXPECT_TRUE(file(".vokra_ja.json.bak") == bytes);
    }
}

// The member "stored" is raw JSON put after "font_size", so a string value brings its own quotes.
// GoogleTest finds PrintTo through the argument's type and uses it to show a failing case.
struct FontSizeCase {
    const char* stored;
    int size;
    friend void PrintTo(const FontSizeCase& c, std::ostream* out) { *out << c.stored << " -> " << c.size; }
};

class FontSizeTest : public WindowTest, public ::testing::WithParamInterface<FontSizeCase> {};

// The size must agree in four places: the window's own value, the label, the word field's font and
// the file. The file gets the corrected value back, so a stored 50 becomes 40 there as well.
TEST_P(FontSizeTest, StartsAtTheClampedSizeAndWritesItBack) {
    put_settings(std::string("{\"font_size\": ") + GetParam().stored + "}");
    start();
    EXPECT_EQ(window_->text_size(), GetParam().size);
    EXPECT_EQ(control<QLabel>("size_label")->text(), QString("文字 %1").arg(GetParam().size));
    EXPECT_EQ(control<QLineEdit>("entry")->font().pointSize(), GetParam().size);
    EXPECT_EQ(settings_file(), "{\"font_size\": " + std::to_string(GetParam().size) + "}");
}

// 50 comes down to the limit 40, and 3 and -5 go up to 10. 20.9 is cut to 20, not rounded to 21,
// and a string that holds a number counts as that number. true and false end at 10, as the numbers
// 1 and 0 would. null, other text and a list are no size at all and give the default 18.
INSTANTIATE_TEST_SUITE_P(Stored, FontSizeTest,
                         ::testing::Values(FontSizeCase{"50", 40}, FontSizeCase{"3", 10}, FontSizeCase{"-5", 10},
                                           FontSizeCase{"20.9", 20}, FontSizeCase{"\"22\"", 22},
                                           FontSizeCase{"true", 10}, FontSizeCase{"false", 10},
                                           FontSizeCase{"null", 18}, FontSizeCase{"\"x\"", 18},
                                           FontSizeCase{"[]", 18}));

TEST_F(WindowTest, AStoredEngineIsSelected) {
    put_settings(R"({"engine": "deepl"})");
    start();
    EXPECT_EQ(control<QComboBox>("engine_box")->currentText(), "DeepL API");
    EXPECT_EQ(window_->selected_engine(), "deepl");
}

// The unknown name is replaced where it stood, at the front. "font_size" follows because the start
// added it, and save_settings then appends the two members that were still absent.
TEST_F(WindowTest, AnUnknownEngineSelectsTheFirstAndIsSavedAsAuto) {
    put_settings(R"({"engine": "yandex"})");
    start();
    EXPECT_EQ(control<QComboBox>("engine_box")->currentIndex(), 0);
    window_->save_settings();
    EXPECT_EQ(settings_file(), R"({"engine": "auto", "font_size": 18, "keep_en": false, "remember_keys": true})");
}

// Two writers share the file. bump() touches the size alone, so the engine and keep_en changed in
// the controls are still missing from its output; save_settings then changes them in place and
// appends "remember_keys". The third engine entry, index 2, is the one saved as "google".
TEST_F(WindowTest, ChoicesReachTheFileOnlyThroughSaveSettings) {
    put_settings(R"({"engine": "free", "keep_en": true})");
    start();
    control<QComboBox>("engine_box")->setCurrentIndex(2);
    control<QCheckBox>("keep_en")->setChecked(false);
    window_->bump(1);
    EXPECT_EQ(settings_file(), R"({"engine": "free", "keep_en": true, "font_size": 19})");
    window_->save_settings();
    EXPECT_EQ(settings_file(), R"({"engine": "google", "keep_en": false, "font_size": 19, "remember_keys": true})");
}

// Closing does the same as save_settings: the choices go to the file, and the key, without its
// outer spaces, goes to the credential store. The expected file text shows that the key is not
// written there.
TEST_F(WindowTest, ClosingTheWindowSavesTheChoicesAndTheKeys) {
    put_settings(R"({"engine": "free", "keep_en": true})");
    start_shown();
    control<QComboBox>("engine_box")->setCurrentIndex(2);
    control<QCheckBox>("keep_en")->setChecked(false);
    control<QLineEdit>("gkey_entry")->setText(" g-key ");
    window_->close();
    EXPECT_EQ(settings_file(), R"({"engine": "google", "keep_en": false, "font_size": 18, "remember_keys": true})");
    EXPECT_EQ(store_->entries["google_api_key"], "g-key");
}

// Saving happens four times here: by hand without a key, by the search, by hand again and on
// closing. The notice may appear at the second alone. The first has nothing to lose, and the last
// two must leave the search's closing status in place.
TEST_F(WindowTest, AKeyThatTheStoreCannotKeepIsSaidOnce) {
    store_->broken = true;
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>хата house</p></body></html>", "text/html; charset=utf-8");
    });
    start();
    ASSERT_TRUE(wait_for_loader());
    auto* status = control<QLabel>("status");
    window_->save_settings();
    // A notice that was queued instead of set directly would show up only once events are handled,
    // so without this the next check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), "") << "no key, nothing to keep";

    control<QLineEdit>("key_entry")->setText("d-key");
    control<QLineEdit>("entry")->setText("хата");
    control<QPushButton>("btn")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == "パスワード保管庫が使えないため、APIキーはこの実行中だけ使われます"; }, 10000));
    // The button is enabled again when the search is over. By then its own status has replaced the
    // notice, and that text is kept to compare with at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("btn")->isEnabled(); }, 10000));
    const QString done = status->text();
    EXPECT_TRUE(done.startsWith("「хата」完了")) << done.toStdString();
    window_->save_settings();
    window_->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), done) << "said once";
}

TEST_F(WindowTest, BothWritersKeepEveryMemberInItsPlace) {
    put_settings("{\"z\": 1, \"font_size\": 12, \"\xe5\x90\x8d\": \"\xe5\x80\xa4\xf0\x9f\x98\x80\", "
                 "\"engine\": \"free\", \"google_key\": \"k\", \"x\": [1, {\"y\": null}]}");
    start();
    EXPECT_EQ(settings_file(), "{\"z\": 1, \"font_size\": 12, \"\\u540d\": \"\\u5024\\ud83d\\ude00\", "
                               "\"engine\": \"free\", \"x\": [1, {\"y\": null}]}");
    window_->save_settings();
    EXPECT_EQ(settings_file(), "{\"z\": 1, \"font_size\": 12, \"\xe5\x90\x8d\": \"\xe5\x80\xa4\xf0\x9f\x98\x80\", "
                               "\"engine\": \"free\", \"x\": [1, {\"y\": null}], \"keep_en\": false, "
                               "\"remember_keys\": true}");
    window_->bump(-1);
    EXPECT_EQ(settings_file(), "{\"z\": 1, \"font_size\": 11, \"\\u540d\": \"\\u5024\\ud83d\\ude00\", "
                               "\"engine\": \"free\", \"x\": [1, {\"y\": null}], \"keep_en\": false, "
                               "\"remember_keys\": true}");
}

// The member "size" is the text size from the settings, and "ui" is the point size expected for
// the controls that follow the application's font.
struct UiSizeCase {
    int size;
    int ui;
    friend void PrintTo(const UiSizeCase& c, std::ostream* out) { *out << "n=" << c.size << " u=" << c.ui; }
};

class UiSizeTest : public WindowTest, public ::testing::WithParamInterface<UiSizeCase> {};

TEST_P(UiSizeTest, ControlsWithoutAFontOfTheirOwnTakeTheUiSize) {
    put_settings("{\"font_size\": " + std::to_string(GetParam().size) + "}");
    start();
    const int n = GetParam().size;
    const int u = GetParam().ui;
    EXPECT_EQ(QApplication::font().pointSize(), u);
    // Qt can hold a font of its own for a widget class, which wins over the general one. Setting
    // the general font alone could leave menus or list headers at a platform's size, so these are
    // asked by class name.
    for (const char* type : {"QLineEdit", "QMenu", "QHeaderView", "QComboBox"}) {
        EXPECT_EQ(QApplication::font(type).pointSize(), u) << type;
    }
    EXPECT_EQ(label("単語:")->font().pointSize(), u);
    EXPECT_EQ(control<QPushButton>("btn")->font().pointSize(), u);
    EXPECT_EQ(control<QCheckBox>("keep_en")->font().pointSize(), u);
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->font().pointSize(), u);
    EXPECT_EQ(control<QComboBox>("dict_box")->font().pointSize(), u);
    // The drop-down list is a widget apart from the box and is checked by itself.
    EXPECT_EQ(control<QComboBox>("engine_box")->view()->font().pointSize(), u);
    // The word field and the result view are the exceptions: they take the full text size and the
    // families from font_families().
    EXPECT_EQ(control<QLineEdit>("entry")->font().pointSize(), n);
    EXPECT_EQ(control<QLineEdit>("entry")->font().families(), font_families());
    EXPECT_EQ(control<QTextEdit>("txt")->document()->defaultFont().pointSize(), n);
    EXPECT_EQ(control<QTextEdit>("txt")->document()->defaultFont().families(), font_families());
}

// The pairs agree with seven tenths of the text size, rounded to the nearest with halves going to
// the even number, and never under 10. So 25 gives 17.5 and then 18, while 35 gives 24.5 and then
// 24; 15 gives 10.5 and then 10, and 10 would give 7 but stays at 10.
INSTANTIATE_TEST_SUITE_P(Sizes, UiSizeTest,
                         ::testing::Values(UiSizeCase{10, 10}, UiSizeCase{15, 10}, UiSizeCase{16, 11},
                                           UiSizeCase{18, 13}, UiSizeCase{25, 18}, UiSizeCase{35, 24},
                                           UiSizeCase{40, 28}));

TEST_F(WindowTest, WidthsAreCountedInAverageCharactersOfEachControlsFont) {
    start();
    // The word field is wider than its characters: its placeholders take more (below). The
    // dictionary list may shrink to two thirds on a short row; the others keep their widths.
    struct Width {
        // The two character counts are the expectations. The three numbers after them are measured
        // before the size changes, for comparison afterwards.
        QWidget* control;
        int chars;
        int least_chars;
        int most = 0;
        int least = 0;
        int average = 0;
    };
    Width widths[] = {{control<QComboBox>("dict_box"), 30, 20},   {control<QComboBox>("engine_box"), 28, 28},
                      {control<QLineEdit>("gkey_entry"), 22, 22}, {control<QLineEdit>("key_entry"), 22, 22},
                      {button("A＋"), 4, 4},                      {button("A－"), 4, 4}};
    for (Width& w : widths) {
        w.most = w.control->maximumWidth();
        w.least = w.control->minimumWidth();
        w.average = QFontMetrics(w.control->font()).averageCharWidth();
    }
    // From 18 to 34, a step large enough to change the average character width of the controls'
    // font.
    window_->bump(16);
    for (const Width& w : widths) {
        const int average = QFontMetrics(w.control->font()).averageCharWidth();
        // If the font had not grown, both sides of the checks below would be 0 and they would
        // prove nothing.
        EXPECT_GT(average, w.average) << w.control->objectName().toStdString();
        // Differences are compared because a width also holds a part for frame and padding that is
        // not counted in characters, and the subtraction removes it. If the average grows by 5
        // pixels, the dictionary box must gain 30 * 5 = 150 at its maximum and 20 * 5 = 100 at its
        // minimum.
        EXPECT_EQ(w.control->maximumWidth() - w.most, w.chars * (average - w.average))
            << w.control->objectName().toStdString();
        EXPECT_EQ(w.control->minimumWidth() - w.least, w.least_chars * (average - w.average))
            << w.control->objectName().toStdString();
    }
}

// Where the word field draws its text: its contents less the margins QLineEdit keeps inside them.
int word_field_text_width(const QLineEdit& field) {
    // The style works out the contents from this option, so it has to be filled as the field
    // itself would fill it. Without the frame width the frame would not be taken off, and the
    // result would be too wide.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    // The last term is the two pixels that QLineEdit leaves free on the left and on the right
    // besides its text margins; it has no getter for them.
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// Neither placeholder is ever cut, with the Cyrillic typing off or on, at any text size.
TEST_F(WindowTest, TheWordFieldShowsEitherPlaceholderWholeAtEverySize) {
    start();
    auto* field = control<QLineEdit>("entry");
    auto* typing = control<QCheckBox>("cyrillic_input");
    for (int size = MIN_SIZE; size <= MAX_SIZE; size += 2) {
        // bump() takes a step, not a size, so the distance from the present size is passed.
        window_->bump(size - window_->text_size());
        for (const bool on : {false, true}) {
            typing->setChecked(on);
            // The new font and placeholder change the field's width through the layout, which may
            // wait for the event loop. Measured earlier, the field could still have its former
            // width.
            QApplication::processEvents();
            const QString placeholder = field->placeholderText();
            EXPECT_EQ(placeholder, on ? QString(CyrillicFieldFilter::PLACEHOLDER) : WORD_FIELD_PLACEHOLDER);
            EXPECT_GE(word_field_text_width(*field), field->fontMetrics().horizontalAdvance(placeholder))
                << "at size " << size << (on ? " with Cyrillic typing" : "");
        }
    }
}

// Where a control sits in the window, and where its right edge and bottom end (exclusive).
struct Box {
    // Exclusive edges make a gap a plain subtraction: two controls that touch have right equal to
    // left. QRect::right() would be one pixel less.
    int left, top, right, bottom;
};

// Positions are mapped to the window, so controls inside different containers can be compared.
// They mean something only after the layout has run.
Box box_of(const QWidget* control) {
    const QPoint at = control->mapTo(control->window(), QPoint(0, 0));
    return {at.x(), at.y(), at.x() + control->width(), at.y() + control->height()};
}

// Controls in a row differ in height, so the row ends where its lowest control does.
int bottom_of(std::initializer_list<const QWidget*> row) {
    int bottom = 0;
    for (const QWidget* control : row) bottom = std::max(bottom, box_of(control).bottom);
    return bottom;
}

int top_of(std::initializer_list<const QWidget*> row) {
    // A start value beyond any window coordinate, so the first control replaces it. An empty row
    // would return it unchanged.
    int top = 1 << 20;
    for (const QWidget* control : row) top = std::min(top, box_of(control).top);
    return top;
}

// Horizontal positions are checked from neighbour to neighbour, and a row's top from the bottom of
// the row above. The widths and heights that fonts and styles give therefore do not matter; what
// is fixed are the gaps and the outer margin of 8. To add or move a control, change its
// neighbour's check and also the lists given to top_of and bottom_of.
TEST_F(WindowTest, TheFiveAreasKeepTheirMarginsAndGaps) {
    start_shown();
    // Wide enough for every row on one line.
    window_->resize(1600, 760);
    // The resize reaches the layouts through events; without this the boxes below would be those
    // of the former size.
    QApplication::processEvents();
    const QWidget* word = label("単語:");
    const QWidget* entry = control<QLineEdit>("entry");
    const QWidget* btn = control<QPushButton>("btn");
    const QWidget* edit_btn = control<QPushButton>("edit_btn");
    const QWidget* save_edit_btn = control<QPushButton>("save_edit_btn");
    const QWidget* dict_box = control<QComboBox>("dict_box");
    const QWidget* back = control<QWidget>("back_btn");
    const QWidget* forward = control<QWidget>("forward_btn");
    const QWidget* star = control<QWidget>("star_btn");
    const QWidget* cyrillic = control<QCheckBox>("cyrillic_input");
    const QWidget* speak = control<QWidget>("speak_btn");
    EXPECT_EQ(box_of(back).left, 8);
    // Back and forward touch, with no gap between them.
    EXPECT_EQ(box_of(forward).left, box_of(back).right);
    EXPECT_EQ(box_of(word).left, box_of(forward).right + 4);
    EXPECT_EQ(box_of(entry).left, box_of(word).right + 4);
    EXPECT_EQ(box_of(speak).left, box_of(entry).right + 4);
    EXPECT_EQ(box_of(btn).left, box_of(speak).right + 4);
    EXPECT_EQ(box_of(edit_btn).left, box_of(btn).right + 4 + 12);
    EXPECT_EQ(box_of(save_edit_btn).left, box_of(edit_btn).right + 4 + 4);
    EXPECT_EQ(box_of(cyrillic).left, box_of(save_edit_btn).right + 4 + 4);
    EXPECT_EQ(box_of(dict_box).left, box_of(cyrillic).right + 4 + 6);
    EXPECT_EQ(box_of(star).left, box_of(dict_box).right + 6);
    const int top_row_bottom = bottom_of({back, forward, word, entry, speak, btn, edit_btn, save_edit_btn, cyrillic, dict_box, star});
    // The tallest control of the row sets its top, so the margin is looked for in the least top of
    // the row and not in one chosen control.
    EXPECT_EQ(top_of({back, forward, word, entry, speak, btn, edit_btn, save_edit_btn, cyrillic, dict_box, star}), 8);

    const QWidget* keep_en = control<QCheckBox>("keep_en");
    const QWidget* engine_label = label("   翻訳:");
    const QWidget* engine_box = control<QComboBox>("engine_box");
    const QWidget* remember = control<QCheckBox>("remember");
    const QWidget* use_saved = control<QCheckBox>("use_saved");
    EXPECT_EQ(box_of(keep_en).left, 8);
    EXPECT_EQ(box_of(engine_label).left, box_of(keep_en).right);
    EXPECT_EQ(box_of(engine_box).left, box_of(engine_label).right + 4);
    EXPECT_EQ(box_of(remember).left, box_of(engine_box).right + 4 + 10);
    EXPECT_EQ(box_of(use_saved).left, box_of(remember).right + 10 + 10);
    // The second row starts 8 below the first; the two rows after it follow at a distance of 4.
    EXPECT_EQ(top_of({keep_en, engine_label, engine_box, remember, use_saved}), top_row_bottom + 8);
    const int options_bottom = bottom_of({keep_en, engine_label, engine_box, remember, use_saved});

    const QWidget* google_label = label("Google APIキー:");
    const QWidget* gkey = control<QLineEdit>("gkey_entry");
    const QWidget* deepl_label = label("DeepL APIキー:");
    const QWidget* key = control<QLineEdit>("key_entry");
    EXPECT_EQ(box_of(google_label).left, 8);
    EXPECT_EQ(box_of(gkey).left, box_of(google_label).right + 4);
    EXPECT_EQ(box_of(deepl_label).left, box_of(gkey).right + 12);
    EXPECT_EQ(box_of(key).left, box_of(deepl_label).right + 4);
    EXPECT_EQ(top_of({google_label, gkey, deepl_label, key}), options_bottom + 4);
    const int keys_bottom = bottom_of({google_label, gkey, deepl_label, key});

    const QWidget* status = control<QLabel>("status");
    const QWidget* shrink = button("A－");
    const QWidget* size_label = control<QLabel>("size_label");
    const QWidget* enlarge = button("A＋");
    const QWidget* save_btn = control<QPushButton>("save_btn");
    const int width = window_->width();
    // This row is followed from the right edge inwards. The status label takes what is left over,
    // from the margin of 8 up to 4 before the reading button.
    EXPECT_EQ(box_of(save_btn).right, width - 8);
    EXPECT_EQ(box_of(enlarge).right + 16, box_of(save_btn).left);
    EXPECT_EQ(box_of(size_label).right + 4, box_of(enlarge).left);
    EXPECT_EQ(box_of(shrink).right + 4, box_of(size_label).left);
    const QWidget* history = control<QPushButton>("history_btn");
    const QWidget* book = control<QPushButton>("book_btn");
    EXPECT_EQ(box_of(book).right + 12, box_of(shrink).left);
    EXPECT_EQ(box_of(history).right + 4 + 4, box_of(book).left);
    EXPECT_EQ(box_of(status).left, 8);
    const QWidget* read = control<QPushButton>("read_button");
    EXPECT_EQ(box_of(status).right + 4, box_of(read).left);
    EXPECT_EQ(box_of(read).right + 4 + 4, box_of(history).left);
    EXPECT_EQ(top_of({status, read, history, book, shrink, size_label, enlarge, save_btn}), keys_bottom + 4);
    const int status_bottom = bottom_of({status, read, history, book, shrink, size_label, enlarge, save_btn});

    const Box view = box_of(control<QTextEdit>("txt"));
    EXPECT_EQ(view.left, 8);
    EXPECT_EQ(view.right, width - 8);
    EXPECT_EQ(view.top, status_bottom + 4 + 8);
    // The view takes the rest of the height. 760 is the height asked for above, so this also fails
    // if the window did not get it.
    EXPECT_EQ(view.bottom, 760 - 8);
}

TEST_F(WindowTest, ALongStatusTextNeverWidensTheWindow) {
    start_shown();
    QApplication::processEvents();
    const int width = window_->width();
    // A plain QLabel asks for the width of its whole text, and a layout passes that on as the
    // window's least width. 300 full-width characters would push a window of ordinary width wider.
    control<QLabel>("status")->setText(QString(300, QChar(u'あ')));
    QApplication::processEvents();
    EXPECT_EQ(window_->width(), width);
}

// The mask character otherwise depends on the style, so the shown text is compared with the bullet
// itself. One bullet stands for one character, not for one byte: "キー" gives two.
TEST_F(WindowTest, TheKeyFieldsMaskEveryCharacterWithABullet) {
    start();
    auto* gkey = control<QLineEdit>("gkey_entry");
    auto* key = control<QLineEdit>("key_entry");
    gkey->setText("abc");
    key->setText("キー");
    EXPECT_EQ(gkey->displayText(), "•••");
    EXPECT_EQ(key->displayText(), "••");
}

// A step that would pass a limit stops at it: 39 + 2 gives 40, and 11 - 2 gives 10. bump() itself
// takes any step, here 40 - 29 = 11, to reach an odd size near the lower limit.
TEST_F(WindowTest, TheSizeButtonsStepByTwoWithinTheLimits) {
    put_settings(R"({"font_size": 39})");
    start();
    button("A＋")->click();
    EXPECT_EQ(window_->text_size(), 40);
    EXPECT_EQ(control<QLabel>("size_label")->text(), "文字 40");
    // With the file gone, the next click can only be seen in the file if it writes although the
    // size stays at 40.
    std::filesystem::remove(settings_path());
    button("A＋")->click();
    EXPECT_EQ(window_->text_size(), 40);
    EXPECT_EQ(settings_file(), R"({"font_size": 40})");  // rewritten though nothing changed
    window_->bump(-29);
    EXPECT_EQ(window_->text_size(), 11);
    button("A－")->click();
    EXPECT_EQ(window_->text_size(), 10);
    button("A－")->click();
    EXPECT_EQ(window_->text_size(), 10);
    EXPECT_EQ(settings_file(), R"({"font_size": 10})");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits,
// without spaces.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int size_after;  // from 30
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class SizeKeyTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SizeKeyTest, ActsWhicheverControlHasTheFocus) {
    for (const char* focus : {"entry", "txt", "gkey_entry", "engine_box"}) {
        // The earlier pass left its own size in the file, so the file is set back to 30 and a new
        // window is started for the next control.
        put_settings(R"({"font_size": 30})");
        start_shown();
        auto* target = control<QWidget>(focus);
        target->setFocus();
        // The key goes to the focused control and not to the window. A text field or list that
        // used up the key itself would make the case fail.
        QTest::keyClick(target, GetParam().key, GetParam().modifiers);
        EXPECT_EQ(window_->text_size(), GetParam().size_after) << GetParam().name << " in " << focus;
        EXPECT_EQ(settings_file(), "{\"font_size\": " + std::to_string(GetParam().size_after) + "}");
    }
}

// Keys step by one, unlike the buttons, which step by two. Control with 0 goes back to the default
// 18, but the same key on the keypad does nothing, although the keypad's plus and minus work. Plus
// without Control is ordinary typing and leaves the size at 30.
INSTANTIATE_TEST_SUITE_P(
    Keys, SizeKeyTest,
    ::testing::Values(KeyCase{"ControlPlus", Qt::Key_Plus, Qt::ControlModifier, 31},
                      KeyCase{"ControlEquals", Qt::Key_Equal, Qt::ControlModifier, 31},
                      KeyCase{"ControlKeypadPlus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 31},
                      KeyCase{"ControlMinus", Qt::Key_Minus, Qt::ControlModifier, 29},
                      KeyCase{"ControlKeypadMinus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 29},
                      KeyCase{"ControlZero", Qt::Key_0, Qt::ControlModifier, 18},
                      KeyCase{"ControlKeypadZero", Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, 30},
                      KeyCase{"PlusAlone", Qt::Key_Plus, Qt::NoModifier, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The movement is given as a vertical angle, with an empty pixel distance. The point serves as
// both the local and the global position, so it must be in the receiver's own coordinates.
// sendEvent returns after the event is handled, and the caller can check the size at once.
void send_wheel(QObject* receiver, QPoint at, int movement, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, at, QPoint(), QPoint(0, movement), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(receiver, &event);
}

// A usual wheel notch is 120, so 1200 would be ten notches and -360 three, yet each is one step:
// 20, 21, 20, 19. A movement of 0 with Control counts as a step down. Without Control the size
// stays.
TEST_F(WindowTest, EachControlWheelEventIsOneStepWhateverItsMovement) {
    put_settings(R"({"font_size": 20})");
    start();
    QWidget* status = control<QLabel>("status");
    send_wheel(status, {1, 1}, 1200, Qt::ControlModifier);
    EXPECT_EQ(window_->text_size(), 21);
    send_wheel(status, {1, 1}, 0, Qt::ControlModifier);
    EXPECT_EQ(window_->text_size(), 20);
    send_wheel(status, {1, 1}, -360, Qt::ControlModifier);
    EXPECT_EQ(window_->text_size(), 19);
    send_wheel(status, {1, 1}, 120, Qt::NoModifier);
    EXPECT_EQ(window_->text_size(), 19);
    EXPECT_EQ(settings_file(), R"({"font_size": 19})");
}

// Sent to the QWindow, the event takes Qt's own way to the widget under the point and may be
// passed on to its parents. A handler that acted at more than one stop would give 22 instead of
// 21. A read-only QTextEdit also zooms by itself on Control and wheel, so the document's font is
// compared with the window's size.
TEST_F(WindowTest, AWheelEventFromTheWindowSystemStepsOnceAndDoesNotZoomTheView) {
    put_settings(R"({"font_size": 20})");
    start_shown();
    auto* view = control<QTextEdit>("txt");
    // The event is sent to the window, so the point has to be in window coordinates.
    const QPoint over_view = view->viewport()->mapTo(window_.get(), view->viewport()->rect().center());
    send_wheel(window_->windowHandle(), over_view, 120, Qt::ControlModifier);
    EXPECT_EQ(window_->text_size(), 21);
    EXPECT_EQ(view->document()->defaultFont().pointSize(), 21);
    const QPoint over_label = label("単語:")->mapTo(window_.get(), QPoint(2, 2));
    send_wheel(window_->windowHandle(), over_label, -120, Qt::ControlModifier);
    EXPECT_EQ(window_->text_size(), 20);
}

// The text key moves to its field and to the credential store. The number 5 is not a key: its
// field stays empty and nothing is stored for it. Both members leave the file, while the unrelated
// "a" stays.
TEST_F(WindowTest, AKeyInTheSettingsIsTakenOverAndLeavesTheFile) {
    put_settings(R"({"a": 1, "google_key": "file-g", "deepl_key": 5})");
    start();
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "file-g");
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "");
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", "file-g"}}));
    EXPECT_EQ(settings_file(), R"({"a": 1, "font_size": 18})");
}

// The key still leaves the file and fills its field, but the store is left alone. After this start
// the key is held by the window only.
TEST_F(WindowTest, AKeyInTheSettingsIsNotStoredWhenKeysAreNotRemembered) {
    put_settings(R"({"remember_keys": false, "deepl_key": "file-d"})");
    start();
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "file-d");
    EXPECT_FALSE(control<QCheckBox>("remember")->isChecked());
    EXPECT_TRUE(store_->entries.empty());
    EXPECT_EQ(settings_file(), R"({"remember_keys": false, "font_size": 18})");
}

// A key in the store wins over one in the settings file. The count of 0 writes shows that the
// file's key did not replace it on the way.
TEST_F(WindowTest, StoredKeysFillTheFields) {
    store_->entries = {{"google_api_key", "stored-g"}, {"deepl_api_key", "stored-d"}};
    put_settings(R"({"google_key": "file-g"})");
    start();
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "stored-g");
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "stored-d");
    EXPECT_EQ(store_->writes, 0);
}

// An emptied field means that its key is to be forgotten, so "old-d" is deleted from the store.
// The outer spaces are cut from the stored copy alone; the text in the field stays as typed.
TEST_F(WindowTest, SaveSettingsStoresTrimmedKeysAndLeavesTheFields) {
    store_->entries = {{"deepl_api_key", "old-d"}};
    start();
    auto* gkey = control<QLineEdit>("gkey_entry");
    auto* key = control<QLineEdit>("key_entry");
    QTest::keyClicks(gkey, "  new-g  ");
    key->selectAll();
    QTest::keyClick(key, Qt::Key_Delete);
    window_->save_settings();
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", "new-g"}}));
    EXPECT_EQ(gkey->text(), "  new-g  ");
    EXPECT_EQ(settings_file().find("new-g"), std::string::npos);
}

// Switching off remembering removes the stored keys but not the ones in the fields, so they can
// still be used until the window goes.
TEST_F(WindowTest, SaveSettingsWithoutRememberingDeletesBothEntries) {
    store_->entries = {{"google_api_key", "g"}, {"deepl_api_key", "d"}};
    start();
    control<QCheckBox>("remember")->setChecked(false);
    window_->save_settings();
    EXPECT_TRUE(store_->entries.empty());
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "g");
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "d");
    EXPECT_EQ(settings_file(), R"({"font_size": 18, "engine": "auto", "keep_en": false, "remember_keys": false})");
}

// The key from the file has already left it while the store's answer is awaited, so only the
// running program holds it then. An empty field in this state means "not known yet", not
// "deleted": save_settings must leave the stored "g" alone. Once the answer comes, "g" fills its
// field, and "file-d", for which the store has no entry, fills the other and is stored.
TEST_F(WindowTest, AStoreThatHasNotAnsweredYetNeitherBlocksNorLosesItsKeys) {
    store_->hold_reads = true;
    store_->entries = {{"google_api_key", "g"}};
    put_settings(R"({"deepl_key": "file-d"})");
    start();
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "");
    EXPECT_EQ(settings_file(), R"({"font_size": 18})");
    window_->save_settings();
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", "g"}}));
    store_->release_reads();
    EXPECT_EQ(control<QLineEdit>("gkey_entry")->text(), "g");
    EXPECT_EQ(control<QLineEdit>("key_entry")->text(), "file-d");
    EXPECT_EQ(store_->entries,
              (std::map<std::string, std::string>{{"google_api_key", "g"}, {"deepl_api_key", "file-d"}}));
}

// The box shows the text of each option on the site's page, in the page's order with the first
// selected, while cur_dict() gives the option's value. One request for the home page is enough,
// and changing the selection asks for nothing.
TEST_F(WindowTest, TheSitesDictionariesFillTheDropDown) {
    start();
    ASSERT_TRUE(wait_for_loader());
    auto* dict_box = control<QComboBox>("dict_box");
    ASSERT_EQ(dict_box->count(), 2);
    EXPECT_EQ(dict_box->itemText(0), "Англо-український");
    EXPECT_EQ(dict_box->itemText(1), "Українсько-англійський");
    EXPECT_EQ(dict_box->currentText(), "Англо-український");
    EXPECT_EQ(window_->cur_dict(), "en-uk");
    dict_box->setCurrentIndex(1);
    EXPECT_EQ(window_->cur_dict(), "uk-en");
    EXPECT_EQ(control<QLabel>("status")->text(), "");
    EXPECT_EQ(site_.count("/"), 1u);
}

TEST_F(WindowTest, ASiteWithoutDictionariesOffersTheDefaultAlone) {
    // Replaces the page that the fixture set up, so it must come before start(), which sets the
    // loader going.
    serve(PAGE_WITHOUT_LIST);
    start();
    ASSERT_TRUE(wait_for_loader());
    auto* dict_box = control<QComboBox>("dict_box");
    ASSERT_EQ(dict_box->count(), 1);
    EXPECT_EQ(dict_box->currentText(), "（既定）");
    // The default entry carries no value, so this reads the same as an empty box; the count of 1
    // above tells the two apart.
    EXPECT_EQ(window_->cur_dict(), std::nullopt);
    EXPECT_EQ(control<QLabel>("status")->text(), "");
}

// The site's home page fails `failures` times with 503, and then answers.
void serve_after_failures(test::FakeServer& site, int failures) {
    // The handler outlives this function and runs on the server's threads, so the counter is
    // shared and atomic.
    auto left = std::make_shared<std::atomic<int>>(failures);
    site.on("/", [left](const httplib::Request&, httplib::Response& res) {
        // fetch_sub gives the value before the subtraction. With one failure asked for, the first
        // request sees 1 and gets 503, the second sees 0 and gets the page. Later ones see
        // negative numbers and get the page too.
        if (left->fetch_sub(1) > 0) {
            res.status = 503;
            return;
        }
        res.set_content(HOME_PAGE, "text/html; charset=utf-8");
    });
}

TEST_F(WindowTest, ASiteThatCannotBeReachedIsReportedAndTheListSaysSo) {
    site_.on("/", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    // The expected text is taken from the searcher itself, run against the same failing page. The
    // test therefore fixes how the window reports an error, not the wording of the error.
    std::string message;
    try {
        VokraSearcher(site_.url("/")).dictionaries();
    } catch (const std::exception& e) {
        message = e.what();
    }
    // Still empty if dictionaries() did not throw, in which case the comparison below would mean
    // nothing.
    ASSERT_FALSE(message.empty());
    start();
    ASSERT_TRUE(wait_for_loader());
    EXPECT_EQ(control<QLabel>("status")->text().toStdString(), "サイトに接続できません: " + message);
    auto* dict_box = control<QComboBox>("dict_box");
    EXPECT_EQ(dict_box->count(), 0);
    EXPECT_EQ(dict_box->currentIndex(), -1);
    EXPECT_EQ(dict_box->placeholderText(), "（読み込み失敗）");
    EXPECT_EQ(window_->cur_dict(), std::nullopt);
}

// The first request fails and the second, caused by the click, succeeds. The placeholder changes
// back to loading directly with the click, before any answer can have been handled.
TEST_F(WindowTest, AFailedListLoadsAgainWhenTheBoxIsClicked) {
    serve_after_failures(site_, 1);
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    auto* dict_box = control<QComboBox>("dict_box");
    ASSERT_EQ(dict_box->placeholderText(), "（読み込み失敗）");
    QTest::mouseClick(dict_box, Qt::LeftButton);
    EXPECT_EQ(dict_box->placeholderText(), "（読み込み中）");
    // An open popup would take the next click in place of the box.
    dict_box->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dict_box->count() == 2; }, 10000));
    EXPECT_EQ(dict_box->currentText(), "Англо-український");
    EXPECT_EQ(window_->cur_dict(), "en-uk");
    // A loaded list is never asked for again.
    QTest::mouseClick(dict_box, Qt::LeftButton);
    dict_box->hidePopup();
    // Leaves time for an unwanted third request to reach the server before the requests are
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(site_.count("/"), 2u);
}

// The loader uses up the one failure, so the search is the next to ask for the home page and gets
// it. That must fill the list without a click on the box.
TEST_F(WindowTest, AFailedListLoadsAgainAfterASearchReachesTheSite) {
    serve_after_failures(site_, 1);
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>хата house</p></body></html>", "text/html; charset=utf-8");
    });
    start();
    ASSERT_TRUE(wait_for_loader());
    auto* dict_box = control<QComboBox>("dict_box");
    ASSERT_EQ(dict_box->count(), 0);
    control<QLineEdit>("entry")->setText("хата");
    control<QPushButton>("btn")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dict_box->count() == 2; }, 10000));
    // The list may be filled before the search is over. Waiting for the button means that the
    // requests are counted after the search has made its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("btn")->isEnabled(); }, 10000));
    // The list comes from the home page that the search loaded: no third request for it.
    EXPECT_EQ(site_.count("/"), 2u);
    EXPECT_EQ(window_->cur_dict(), "en-uk");
}

TEST_F(WindowTest, AWindowClosedWhileTheListLoadsDropsTheAnswer) {
    // Holds back the site's answer until the window is gone. Should the assertion below end the
    // test early, the promise's destructor also makes the future ready, so the handler does not
    // wait for ever.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    site_.on("/", [released](const httplib::Request&, httplib::Response& res) {
        released.wait();
        res.set_content(HOME_PAGE, "text/html; charset=utf-8");
    });
    start();
    // The loader must be in the middle of its request; closing the window sooner would test a
    // loader that had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return site_.count("/") == 1; }, 10000));
    // This must return without waiting for the loader, because the answer is released only
    // afterwards. A destructor that joined the loader's thread would hang here.
    window_.reset();
    EXPECT_GT(searcher_.use_count(), 1);  // the loader still holds the searcher
    release.set_value();
    // Once the loader is done it has posted its answer; nothing may run against the gone window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return searcher_.use_count() == 1; }, 10000));
    // Runs whatever the loader has posted, so a closure that still touched the window would do so
    // here, inside the test.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vokra
