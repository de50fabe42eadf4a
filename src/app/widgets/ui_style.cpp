/*
 * Adjusts three steps of the base style's work and passes everything else through. Sizes are
 * raised after asking the base style, the check box frame is painted over what it drew, and a
 * disabled tool button's label is drawn by it from a changed copy of the option. The two drawing
 * changes share one colour blend.
 */
#include "app/widgets/ui_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QWidget>

#include <algorithm>

namespace vokra {

namespace {

// `share` of `over`'s colour on `under`'s.
QColor blend(const QColor& over, const QColor& under, double share) {
    // Black at a share of 0.55 on white gives 0 * 0.55 + 1 * 0.45 = 0.45 in each channel, a middle
    // grey; on a dark palette the same sum gives a light one.
    return QColor::fromRgbF(static_cast<float>(over.redF() * share + under.redF() * (1 - share)),
                            static_cast<float>(over.greenF() * share + under.greenF() * (1 - share)),
                            static_cast<float>(over.blueF() * share + under.blueF() * (1 - share)));
}

QFontMetrics metrics_of(const QStyleOption* option, const QWidget* widget) {
    // The option carries the metrics of the control being drawn; the widget and then the
    // application's font stand in when a caller passes none.
    if (option) return option->fontMetrics;
    return widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
}

bool shows_keyboard_focus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

}  // namespace

// The base style's size is the lower bound: with 13 pixels of its own, a line height of 24 gives
// 18, while one of 16 gives 12 and leaves 13.
int UiStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int own = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            // Three quarters of a line: about the height of the label's capitals and kana.
            return std::max(own, metrics_of(option, widget).height() * 3 / 4);
        default:
            return own;
    }
}

void UiStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    // The base style paints first, so that the check mark is there and the new frame covers the
    // old edge.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The style's own frame shows the keyboard focus; only the plain one is redrawn.
    if (element != PE_IndicatorCheckBox || shows_keyboard_focus(*option)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(blend(option->palette.color(QPalette::WindowText), option->palette.color(QPalette::Window), 0.55));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so a 16 by 16
    // indicator is outlined as 15 by 15 to stay inside its area.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void UiStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    if (element == CE_ToolButtonLabel && !option->state.testFlag(State_Enabled)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            // The option is const and belongs to the caller, so the colour is changed in a copy.
            // The blend starts from the active colours, as the disabled ones are already faint.
            QStyleOptionToolButton legible(*button);
            const QPalette& palette = button->palette;
            legible.palette.setColor(
                QPalette::Disabled, QPalette::ButtonText,
                blend(palette.color(QPalette::Active, QPalette::ButtonText), palette.color(QPalette::Active, QPalette::Button), 0.65));
            QProxyStyle::drawControl(element, &legible, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace vokra
