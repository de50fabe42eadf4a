#include "app/widgets/flow_row.h"

#include <QLabel>
#include <QLayoutItem>
#include <QWidget>

#include <algorithm>

namespace vokra {

namespace {

// Between the lines of one row.
constexpr int LINE_SPACING = 4;

// Hands out `room` in proportion to `weights`, never more than `limits` to one, and returns
// what is left.
int hand_out(int room, std::vector<int>& given, const std::vector<int>& weights, const std::vector<int>& limits) {
    while (room > 0) {
        long long total = 0;
        for (std::size_t k = 0; k < given.size(); ++k) {
            if (given[k] < limits[k]) total += weights[k];
        }
        if (total == 0) return room;
        int handed = 0;
        for (std::size_t k = 0; k < given.size() && handed < room; ++k) {
            if (given[k] >= limits[k] || weights[k] == 0) continue;
            const int share = std::min({std::max(1, static_cast<int>(room * weights[k] / total)), limits[k] - given[k],
                                        room - handed});
            given[k] += share;
            handed += share;
        }
        room -= handed;
    }
    return room;
}

}  // namespace

std::vector<FlowRow::Piece> FlowRow::pieces() const {
    std::vector<Piece> found;
    int gap = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->spacerItem()) {
            gap += item->sizeHint().width();
            continue;
        }
        if (item->isEmpty()) continue;
        const int most = item->maximumSize().width();
        int least = item->minimumSize().width();
        // Even a control whose policy ignores its size hint keeps the width it names as its least.
        if (const QWidget* widget = item->widget()) least = std::max(least, std::min(widget->minimumSizeHint().width(), most));
        const int hint = std::clamp(item->sizeHint().width(), least, std::max(least, most));
        const int height = std::max(item->sizeHint().height(), item->minimumSize().height());
        const int stretch_factor = stretch(i);
        const bool names_next = qobject_cast<const QLabel*>(item->widget()) != nullptr && stretch_factor == 0;
        found.push_back({item, found.empty() ? 0 : gap, hint, least, std::max(least, most), height, stretch_factor,
                         (item->expandingDirections() & Qt::Horizontal) != 0, names_next});
        gap = 0;
    }
    return found;
}

int FlowRow::arrange(const QRect& rect, bool place) const {
    const QMargins margins = contentsMargins();
    const QRect inner = rect.marginsRemoved(margins);
    const int width = inner.width();
    const std::vector<Piece> all = pieces();
    int y = inner.top();
    std::size_t begin = 0;
    while (begin < all.size()) {
        // The line: whole groups (a label and what it names) while they fit at their least
        // widths, so that a text field shrinks before a control moves to the next line.
        std::size_t end = begin;
        int used = 0;
        while (end < all.size()) {
            std::size_t last = end;
            int group = all[last].least;
            while (all[last].keeps_next && last + 1 < all.size()) {
                ++last;
                group += all[last].gap + all[last].least;
            }
            const int needed = (end == begin ? 0 : all[end].gap) + group;
            if (end > begin && used + needed > width) break;
            used += needed;
            end = last + 1;
        }
        // The room beyond the least widths goes first towards the hints, then to the controls
        // with a stretch, else to those that expand.
        std::vector<int> widths;
        std::vector<int> towards_hint;
        std::vector<int> hints;
        std::vector<int> growth;
        std::vector<int> mosts;
        int line_height = 0;
        bool any_stretch = false;
        for (std::size_t k = begin; k < end; ++k) any_stretch = any_stretch || all[k].stretch > 0;
        for (std::size_t k = begin; k < end; ++k) {
            const Piece& piece = all[k];
            widths.push_back(piece.least);
            towards_hint.push_back(piece.hint - piece.least);
            hints.push_back(piece.hint);
            growth.push_back(any_stretch ? piece.stretch : piece.expands ? 1 : 0);
            mosts.push_back(piece.most);
            line_height = std::max(line_height, piece.height);
        }
        hand_out(hand_out(width - used, widths, towards_hint, hints), widths, growth, mosts);
        if (place) {
            int x = inner.left();
            for (std::size_t k = begin; k < end; ++k) {
                if (k > begin) x += all[k].gap;
                all[k].item->setGeometry(QRect(x, y, widths[k - begin], line_height));
                x += widths[k - begin];
            }
        }
        y += line_height + LINE_SPACING;
        begin = end;
    }
    if (!all.empty()) y -= LINE_SPACING;
    return y - inner.top() + margins.top() + margins.bottom();
}

void FlowRow::set_collapsed(bool collapsed) {
    if (collapsed == collapsed_) return;
    collapsed_ = collapsed;
    for (int i = 0; i < count(); ++i) {
        QWidget* widget = itemAt(i)->widget();
        if (!widget) continue;
        // Hidden by the collapse, and only then, the control keeps its size for expanded_height().
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(collapsed);
        widget->setSizePolicy(policy);
        widget->setVisible(!collapsed);
    }
    invalidate();
}

// Not cached: a control's new size reaches the window's layout at once, but this one only when
// the window's layout is next activated, and the window's size is chosen before that.
int FlowRow::heightForWidth(int width) const { return collapsed_ ? 0 : expanded_height(width); }

QSize FlowRow::sizeHint() const {
    if (collapsed_) return {0, 0};
    const QMargins margins = contentsMargins();
    int width = margins.left() + margins.right();
    for (const Piece& piece : pieces()) width += piece.gap + piece.hint;
    return {width, heightForWidth(width)};
}

QSize FlowRow::minimumSize() const {
    if (collapsed_) return {0, 0};
    const std::vector<Piece> all = pieces();
    int widest = 0;
    int group = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        group += (group > 0 ? all[k].gap : 0) + all[k].least;
        if (!all[k].keeps_next) {
            widest = std::max(widest, group);
            group = 0;
        }
    }
    widest = std::max(widest, group);
    const QMargins margins = contentsMargins();
    const int width = widest + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize FlowRow::maximumSize() const { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

void FlowRow::setGeometry(const QRect& rect) {
    // QBoxLayout's own placing is skipped on purpose: the lines are this layout's.
    QLayout::setGeometry(rect);
    if (!collapsed_) arrange(rect, true);
}

}  // namespace vokra
