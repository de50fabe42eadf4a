/*
 * Keeps the check box, the field's filter and the stored setting in step. A click and the shortcut
 * both change the check box, whose toggled signal leads to set_on(), which switches the filter and
 * writes the settings. add_toggle() creates the filter, so it has to run before on().
 */
#include "app/window/cyrillic_input.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include "app/widgets/cyrillic_field_filter.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/ui_style.h"
#include "app/window/window_context.h"
#include "core/json_writer.h"
#include "lookup/settings.h"

namespace vokra {

CyrillicInput::CyrillicInput(WindowContext& context, Settings& settings)
    : QObject(context.window), context_(context), settings_(settings) {}

QCheckBox* CyrillicInput::add_toggle(QHBoxLayout* row) {
    filter_ = new CyrillicFieldFilter(context_.entry);
    toggle_ = new QCheckBox("キリル文字入力", context_.window);
    toggle_->setObjectName("cyrillic_input");
    toggle_->setStyle(context_.style);
    const QKeySequence keys(TOGGLE_SHORTCUT);
    toggle_->setToolTip("ラテン文字の入力をウクライナ文字に変える（" + keys.toString(QKeySequence::NativeText) + "）");
    toggle_->setChecked(settings_.cyrillic_input());
    // The stored state is applied before the signal is connected, so that starting up does not
    // write the settings again; the filter therefore has to be set by hand here.
    filter_->set_on(toggle_->isChecked());
    connect(toggle_, &QCheckBox::toggled, this, [this](bool checked) { set_on(checked); });
    auto* shortcut = new QShortcut(keys, context_.window);
    connect(shortcut, &QShortcut::activated, this, [this] {
        toggle_->toggle();
        // The focus goes back to the field, so that typing can go on after the shortcut.
        context_.entry->setFocus();
    });
    add_spaced(row, toggle_, 4, 4);
    return toggle_;
}

bool CyrillicInput::on() const { return filter_->on(); }

void CyrillicInput::set_on(bool on) {
    filter_->set_on(on);
    settings_.set_cyrillic_input(on);
    settings_.write(JsonEscape::Utf8);
}

}  // namespace vokra
