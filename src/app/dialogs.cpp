/*
 * Shows Qt's modal message boxes and save dialog over the parent window, converting between UTF-8
 * std::string and QString; each call returns once the user has closed the box.
 */
#include "app/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vokra {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void QtDialogs::information(const std::string& title, const std::string& text) {
    QMessageBox::information(parent_, q(title), q(text));
}

void QtDialogs::error(const std::string& title, const std::string& text) {
    QMessageBox::critical(parent_, q(title), q(text));
}

bool QtDialogs::ask(const std::string& title, const std::string& text) {
    // Only Yes gives true, so dismissing the box counts as no.
    return QMessageBox::question(parent_, q(title), q(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtDialogs::save_file(const SaveFileRequest& request) {
    const QString name = QFileDialog::getSaveFileName(parent_, q(request.title),
                                                      QString::fromStdString(request.proposed.string()), q(request.filter));
    if (name.isEmpty()) return std::nullopt;
    // The suffix is what follows the last dot: with ".txt" requested, "notes" becomes "notes.txt",
    // while "notes.md" stays.
    const QString chosen = QFileInfo(name).suffix().isEmpty() ? name + q(request.suffix) : name;
    return std::filesystem::path(chosen.toStdString());
}

}  // namespace vokra
