#pragma once

#include <QMargins>

#include "app/widgets/flow_row.h"

class QBoxLayout;
class QWidget;

namespace vokra {

// A row of the window: a horizontal layout with the row's inner margins and no spacing of its
// own, added to `column`, that folds into further lines when the window is narrow (FlowRow).
FlowRow* add_row(QBoxLayout* column, QMargins margins);

// Adds a control with the empty space that it keeps on its left and on its right.
void add_spaced(QHBoxLayout* row, QWidget* control, int left = 0, int right = 0, int stretch = 0);

}  // namespace vokra
