#pragma once

#include <QString>
#include <QWidget>

#include <string>

namespace vokra {

// A control that needs the history store: enabled with its usual tooltip while the store can do
// what it needs, disabled with the reason as its tooltip otherwise.
inline void gate_on_store(QWidget* control, bool can, const QString& usual_tip, const std::string& why) {
    if (!control) return;
    control->setEnabled(can);
    control->setToolTip(can ? usual_tip : QString::fromStdString(why));
}

}  // namespace vokra
