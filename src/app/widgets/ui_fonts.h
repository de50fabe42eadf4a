#pragma once

#include <QFont>

namespace vokra {

// The toolkit's four standard UI fonts, which every control without a font of its own uses:
// the default font, the text-entry font, the menu font and the heading font. Each keeps the
// family that the platform gives it; only the size is set.
class UiFonts {
public:
    UiFonts();  // takes the application's current fonts

    // Sets all four to `points`, and gives the drop-down lists and their pop-up lists the
    // default font.
    void apply(int points);

    const QFont& default_font() const { return default_; }

private:
    QFont default_;
    QFont entry_;
    QFont menu_;
    QFont heading_;
};

}  // namespace vokra
