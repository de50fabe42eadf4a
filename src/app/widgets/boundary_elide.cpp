#include "app/widgets/boundary_elide.h"

#include <QFontMetrics>

#include <vector>

namespace vokra {

namespace {

const QString ELLIPSIS = QStringLiteral("…");

// Marks that end a phrase or a word, and brackets that begin one. A full stop, a hyphen or an
// underscore inside a file name or a technical word is no place to cut.
bool closes(QChar c) { return c.isSpace() || QStringView(u"、。，：；！？）」』】〕］,;:!?)]").contains(c); }

bool opens(QChar c) { return QStringView(u"（「『【〔［([").contains(c); }

// The places where the text may be cut: after a mark that ends a phrase, and before white space
// or an opening bracket. The start and the end are places too.
std::vector<qsizetype> cut_places(const QString& text) {
    std::vector<qsizetype> places{0};
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (closes(text[i - 1]) || opens(text[i]) || text[i].isSpace()) places.push_back(i);
    }
    places.push_back(text.size());
    return places;
}

}  // namespace

QString elide_at_boundaries(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const std::vector<qsizetype> places = cut_places(text);
    const auto joined = [&](std::size_t h, std::size_t t) {
        return text.left(places[h]).trimmed() + ELLIPSIS + text.mid(places[t]).trimmed();
    };
    // For each head, the longest tail that fits; the widths of the pieces do not quite add up
    // (kerning, fallback faces), so each candidate is measured whole.
    QString best;
    int best_width = -1;
    for (std::size_t h = 1; h < places.size(); ++h) {
        if (metrics.horizontalAdvance(text.left(places[h]).trimmed() + ELLIPSIS) > width) break;
        for (std::size_t t = h; t < places.size(); ++t) {
            const QString candidate = joined(h, t);
            const int candidate_width = metrics.horizontalAdvance(candidate);
            if (candidate_width > width) continue;
            // The later head wins a tie: the start says what happened.
            if (candidate_width >= best_width) {
                best = candidate;
                best_width = candidate_width;
            }
            break;  // later tails are shorter
        }
    }
    if (best_width < 0) return metrics.elidedText(text, Qt::ElideRight, width);
    return best;
}

}  // namespace vokra
