#include "app/widgets/ui_fonts.h"

#include <QApplication>

namespace vokra {

UiFonts::UiFonts()
    : default_(QApplication::font()),
      entry_(QApplication::font("QLineEdit")),
      menu_(QApplication::font("QMenu")),
      heading_(QApplication::font("QHeaderView")) {}

void UiFonts::apply(int points) {
    for (QFont* font : {&default_, &entry_, &menu_, &heading_}) font->setPointSize(points);
    // The application font first: setting it drops every per-class font.
    QApplication::setFont(default_);
    QApplication::setFont(entry_, "QLineEdit");
    QApplication::setFont(menu_, "QMenu");
    QApplication::setFont(heading_, "QHeaderView");
    QApplication::setFont(default_, "QComboBox");
    QApplication::setFont(default_, "QComboBoxListView");
    // Widgets learn of a new application font through posted events; the size application
    // measures them right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

}  // namespace vokra
