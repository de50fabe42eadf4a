/*
 * Shows the message boxes and the save dialog with Qt, converting texts to QString on the way in
 * and the chosen name back to a path. The box methods share run_box, which blocks until the box
 * closes and returns the button that closed it.
 */
#include "app/widgets/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vokra {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// A box whose text is never read as markup: it can hold file names and failure messages.
QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const std::string& title,
                                    const std::string& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button = QMessageBox::NoButton) {
    QMessageBox box(icon, q(title), q(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogs::information(const std::string& title, const std::string& text) {
    run_box(parent_, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDialogs::error(const std::string& title, const std::string& text) {
    run_box(parent_, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

// Only the Yes button gives true; Escape or closing the box counts as No.
bool QtDialogs::ask(const std::string& title, const std::string& text, DefaultAnswer default_answer) {
    return run_box(parent_, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                   default_answer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtDialogs::save_file(const SaveFileRequest& request) {
    const QString name = QFileDialog::getSaveFileName(parent_, q(request.title),
                                                      QString::fromStdString(request.proposed.string()), q(request.filter));
    // A cancelled dialog returns an empty name.
    if (name.isEmpty()) return std::nullopt;
    // With the suffix ".txt", "words" becomes "words.txt" and "words.csv" stays as it is. Whatever
    // follows the last dot counts as a suffix, so "list.v2" stays too.
    const QString chosen = QFileInfo(name).suffix().isEmpty() ? name + q(request.suffix) : name;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace vokra
