#pragma once

#include <QColor>

namespace vokra {

// The text colours of the styles "head" and "ja". A value, so that a document can be built with
// them away from the view whose background they were chosen for.
struct StyleColours {
    QColor head{"#1f4e8c"};
    QColor ja{"#0b6b3a"};
};

}  // namespace vokra
