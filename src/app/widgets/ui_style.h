#pragma once

#include <QProxyStyle>

namespace vokra {

// The platform's style with two changes for the window's controls. A check box's indicator is
// sized from the control's font, so that it grows with the text size instead of keeping the
// style's fixed pixels; and it is drawn with a frame in a blend of the text and the window
// colours, which stands out on a dark palette as on a light one. A disabled tool button's label
// is drawn in a blend of the button's text and face colours rather than the palette's faint
// disabled text, so that a symbol stays legible while it cannot be used.
class UiStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vokra
