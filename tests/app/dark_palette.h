/*
 * Builds a fixed set of dark colours for test programs to hand to QApplication. Light text on dark
 * grounds makes anything that assumes a light desktop show up. Roles the list leaves out keep what
 * a default-constructed palette gives them.
 */
#pragma once

#include <QColor>
#include <QPalette>

#include <utility>

namespace vokra::test {

// The application palette of a dark desktop theme.
inline QPalette dark_palette() {
    QPalette dark;
    const QColor window("#353535");
    const QColor light_text("#eeeeee");
    for (const auto& [role, colour] : {std::pair{QPalette::Window, window}, std::pair{QPalette::WindowText, light_text},
                                       std::pair{QPalette::Base, QColor("#232323")},
                                       std::pair{QPalette::AlternateBase, QColor("#2c2c2c")},
                                       std::pair{QPalette::Text, QColor("#e6e6e6")}, std::pair{QPalette::Button, window},
                                       std::pair{QPalette::ButtonText, light_text},
                                       std::pair{QPalette::ToolTipBase, window},
                                       std::pair{QPalette::ToolTipText, light_text},
                                       std::pair{QPalette::PlaceholderText, QColor("#9a9a9a")},
                                       std::pair{QPalette::Highlight, QColor("#2a6fb0")},
                                       std::pair{QPalette::HighlightedText, QColor("#ffffff")}}) {
        // Without a colour group, setColor covers active, inactive and disabled alike, so disabled
        // text gets the same colour as enabled text.
        dark.setColor(role, colour);
    }
    return dark;
}

}  // namespace vokra::test
