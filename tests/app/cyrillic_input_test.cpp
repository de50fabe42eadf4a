// Typing Cyrillic on a Latin keyboard: the toggle at the word field, its shortcut, its
// placeholder and its place in the settings file.
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcut>

#include <string>

#include "app/widgets/cyrillic_field_filter.h"
#include "app/window/cyrillic_input.h"
#include "search_fixture.h"

namespace vokra {
namespace {

class CyrillicInputTest : public SearchTest {
protected:
    QCheckBox* toggle() const { return control<QCheckBox>("cyrillic_input"); }

    // Keys as a keyboard sends them, one at a time, to the focused word field.
    void type(const QString& keys) {
        for (const QChar c : keys) QTest::keyClick(entry(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    void typed_over_empty(const QString& keys) {
        entry()->clear();
        type(keys);
    }
    // Keys as the desktop delivers them, to the open completion list when there is one, and with
    // Caps Lock: capitals come without Shift.
    void type_with_caps_lock_where_the_keyboard_is(const QString& keys) {
        for (const QChar c : keys) {
            QWidget* list = QApplication::activePopupWidget();
            QTest::keyClick(list ? list : entry(), c.toLatin1());
        }
    }
    bool completion_list_open() const {
        return QTest::qWaitFor([&] { return entry()->completer()->popup()->isVisible(); }, 5000);
    }
};

struct WordCase {
    const char* keys;
    const char* shown;
};

TEST_F(CyrillicInputTest, WhenOnLatinKeysBecomeUkrainianLettersAsTheyAreTyped) {
    start_shown();
    entry()->setPlaceholderText("ウクライナ語の単語");
    EXPECT_FALSE(toggle()->isChecked());
    typed_over_empty("kit");
    EXPECT_EQ(entry()->text(), "kit") << "off by default";

    toggle()->click();
    EXPECT_EQ(entry()->placeholderText(), "ラテン文字で入力（例: kit → кіт）");
    entry()->setFocus();
    for (const WordCase& c : {WordCase{"kit", "кіт"}, WordCase{"shchastya", "щастя"}, WordCase{"Kyjiv", "Київ"},
                              WordCase{"m''yaso", "мʼясо"}, WordCase{"zhyttya", "життя"}}) {
        typed_over_empty(c.keys);
        EXPECT_EQ(entry()->text().toStdString(), c.shown) << c.keys;
    }
    // Each key shows at once, and a group is rewritten while it grows.
    typed_over_empty("s");
    EXPECT_EQ(entry()->text(), "с");
    type("h");
    EXPECT_EQ(entry()->text(), "ш");

    toggle()->click();
    EXPECT_EQ(entry()->placeholderText(), "ウクライナ語の単語");
    typed_over_empty("kit");
    EXPECT_EQ(entry()->text(), "kit");
}

TEST_F(CyrillicInputTest, BackspaceTakesBackTheLastKeyAndAMovedCursorEndsTheRun) {
    start_shown();
    toggle()->click();
    entry()->setFocus();
    typed_over_empty("shch");
    EXPECT_EQ(entry()->text(), "щ");
    QTest::keyClick(entry(), Qt::Key_Backspace);
    EXPECT_EQ(entry()->text(), "шц");
    // One key each time, not the whole group.
    for (const char* left : {"ш", "с", ""}) {
        QTest::keyClick(entry(), Qt::Key_Backspace);
        EXPECT_EQ(entry()->text().toStdString(), left);
    }

    // After the cursor has moved, "h" starts a group of its own, and Backspace erases as usual.
    typed_over_empty("kis");
    QTest::keyClick(entry(), Qt::Key_Left);
    QTest::keyClick(entry(), Qt::Key_Right);
    type("h");
    EXPECT_EQ(entry()->text().toStdString(), "кісг");
    entry()->setText("pes");
    QTest::keyClick(entry(), Qt::Key_Backspace);
    EXPECT_EQ(entry()->text(), "pe");
    // Typed over a selection, the key replaces it.
    entry()->selectAll();
    type("y");
    EXPECT_EQ(entry()->text(), "и");
}

// The words in the history open the completion list as the user types, and the list takes the
// keyboard: its keys are typed all the same, never left as Latin letters.
TEST_F(CyrillicInputTest, KeysReachTheTypingWhileTheCompletionListIsOpen) {
    serve_result(RESULT_PAGE);
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    for (const char* word : {"зелений", "сир", "кіт", "пиво"}) search(QString::fromUtf8(word));
    toggle()->click();
    entry()->setFocus();

    struct ListCase {
        const char* first_key;
        const char* list_opens_on;
        const char* rest;
        const char* shown;
    };
    for (const ListCase& c : {ListCase{"z", "з", "elenyj", "зелений"}, ListCase{"k", "к", "it", "кіт"},
                              ListCase{"p", "п", "yvo", "пиво"}, ListCase{"S", "С", "HCH", "Щ"}}) {
        entry()->clear();
        type_with_caps_lock_where_the_keyboard_is(c.first_key);
        ASSERT_EQ(entry()->text().toStdString(), c.list_opens_on);
        ASSERT_TRUE(completion_list_open()) << c.first_key;
        type_with_caps_lock_where_the_keyboard_is(c.rest);
        EXPECT_EQ(entry()->text().toStdString(), c.shown) << c.first_key << c.rest;
        entry()->completer()->popup()->hide();
    }
}

TEST_F(CyrillicInputTest, InputMethodTextAndCommandKeysPassUntouched) {
    start_shown();
    toggle()->click();
    entry()->setFocus();
    entry()->clear();
    QInputMethodEvent composing("kit", {});
    QApplication::sendEvent(entry(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString("kit");
    QApplication::sendEvent(entry(), &committed);
    EXPECT_EQ(entry()->text(), "kit");
    QInputMethodEvent japanese;
    japanese.setCommitString("猫");
    QApplication::sendEvent(entry(), &japanese);
    EXPECT_EQ(entry()->text(), "kit猫");
    // Ctrl+A selects all, as it does without the toggle.
    QTest::keyClick(entry(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(entry()->selectedText(), "kit猫");
}

TEST_F(CyrillicInputTest, TheShortcutTogglesAndCollidesWithNoOtherKey) {
    start_shown();
    const QKeySequence keys(CyrillicInput::TOGGLE_SHORTCUT);
    EXPECT_TRUE(toggle()->toolTip().contains(keys.toString(QKeySequence::NativeText)));
    int bound = 0;
    for (const QShortcut* shortcut : window_->findChildren<QShortcut*>()) bound += shortcut->key() == keys ? 1 : 0;
    EXPECT_EQ(bound, 1);
    for (const QKeySequence& taken : {QKeySequence("Ctrl+L"), QKeySequence("F6"), QKeySequence("Ctrl+H"),
                                     QKeySequence("Esc")}) {
        EXPECT_NE(keys, taken);
    }
    // The word field binds none of its standard keys to it.
    QKeyEvent override_event(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(entry(), &override_event);
    EXPECT_FALSE(override_event.isAccepted());

    // Tab reaches it where it stands in the word field's row, after the correction buttons.
    control<QWidget>("save_edit_btn")->setFocus();
    for (const char* next : {"cyrillic_input", "dict_box"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }

    entry()->setFocus();
    QTest::keyClick(entry(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), entry());
    QTest::keyClick(entry(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(toggle()->isChecked());
}

TEST_F(CyrillicInputTest, TheSettingComesLastInTheFileAndIsReadBack) {
    put_settings(R"({"font_size": 20, "zz": [1], "engine": "auto", "keep_en": false, "remember_keys": true})");
    start_shown();
    toggle()->click();
    EXPECT_EQ(settings_file(), R"({"font_size": 20, "zz": [1], "engine": "auto", "keep_en": false, )"
                               R"("remember_keys": true, "cyrillic_input": true})");
    window_.reset();
    start_shown();
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_EQ(entry()->placeholderText(), CyrillicFieldFilter::PLACEHOLDER);
    entry()->setFocus();
    typed_over_empty("kit");
    EXPECT_EQ(entry()->text(), "кіт");
    // A search and a new size keep it last.
    window_->bump(1);
    window_->save_settings();
    EXPECT_EQ(settings_file(), R"({"font_size": 21, "zz": [1], "engine": "auto", "keep_en": false, )"
                               R"("remember_keys": true, "cyrillic_input": true})");
}

}  // namespace
}  // namespace vokra
