/*
 * Builds the window's rows, with gaps made of spacing items instead of a common layout spacing.
 */
#include "app/widgets/row_layout.h"

#include <QBoxLayout>

#include "app/widgets/flow_row.h"

namespace vokra {

FlowRow* add_row(QBoxLayout* column, QMargins margins) {
    auto* row = new FlowRow;
    row->setContentsMargins(margins);
    row->setSpacing(0);
    // The column takes ownership of the row, so callers must not delete the returned pointer.
    column->addLayout(row);
    return row;
}

void add_spaced(QHBoxLayout* row, QWidget* control, int left, int right, int stretch) {
    if (left > 0) row->addSpacing(left);
    row->addWidget(control, stretch);
    if (right > 0) row->addSpacing(right);
}

}  // namespace vokra
