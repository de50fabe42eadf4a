#pragma once

#include <QString>

class QFontMetrics;

namespace vokra {

// `text` cut in the middle with "…" to fit `width`, with the cut at white space or punctuation
// on both sides, so that no word is split into a fragment that reads as something else: as
// much as fits is kept, the start first when it comes to a choice. A text with no such place
// that fits keeps its start and is cut at the end. The text as it is when it fits.
QString elide_at_boundaries(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace vokra
