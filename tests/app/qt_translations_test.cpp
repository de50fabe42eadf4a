/*
 * Reads the texts that Qt itself puts on a message box's buttons and in a line edit's context
 * menu, before and after the Japanese translator is installed, and compares them. Each reading
 * builds new widgets, so it shows the translators in force at that moment.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/qt_translations.h"

namespace vokra {
namespace {

// Qt's own texts, as a message box and an entry's context menu show them.
struct QtTexts {
    QString yes;
    QString no;
    QStringList menu;
};

QtTexts qt_texts() {
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    QLineEdit entry("text");
    // The caller owns this menu. Declared after the entry, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QtTexts texts{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(), {}};
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts.menu << action->text();
    }
    return texts;
}

TEST(QtTranslations, QtsOwnTextsComeInJapanese) {
    const QtTexts english = qt_texts();
    ASSERT_EQ(english.yes, "&Yes") << "the test starts without translations";
    QTranslator* translator = install_qt_translations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_ja.qm (qt6-translations-l10n) is missing";
    const QtTexts japanese = qt_texts();
    // Taken out before the checks, since a failed ASSERT leaves the test at once and the
    // translator would stay for later tests. The texts already read are copies.
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_TRUE(japanese.yes.contains("はい")) << japanese.yes.toStdString();
    EXPECT_TRUE(japanese.no.contains("いいえ")) << japanese.no.toStdString();
    // Equal sizes are required first, because the loop uses one index for both lists.
    ASSERT_EQ(japanese.menu.size(), english.menu.size());
    for (qsizetype i = 0; i < english.menu.size(); ++i) {
        EXPECT_NE(japanese.menu[i], english.menu[i]) << english.menu[i].toStdString();
    }
    EXPECT_TRUE(japanese.menu.join("").contains("コピー")) << japanese.menu.join(" | ").toStdString();
}

}  // namespace
}  // namespace vokra
