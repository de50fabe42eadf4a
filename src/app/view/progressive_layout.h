#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QTextBlock>

#include <chrono>
#include <vector>


namespace vokra {

// A layout for a document of plain paragraphs (blocks in the root frame only, as the result
// view holds), placed as Qt's own layout places them. A new or reflowed document is laid out
// from its start in short steps on the GUI thread's timer, so that no step holds the window;
// only the part laid out so far counts towards the document's size (told to the view now and
// then), so scrolling never waits for the rest. A block that is drawn or hit before its step is
// laid out on the spot; one that is measured too, unless that takes longer than a frame: its
// place is then taken as the end of the laid-out part until the steps reach it.
class ProgressiveLayout : public QAbstractTextDocumentLayout {
public:
    explicit ProgressiveLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // The place of `block`, laid out to it however long that takes.
    QRectF exact_rect(const QTextBlock& block) const;
    // Whether every block is laid out.
    bool complete() const;
    bool laid_out(const QTextBlock& block) const { return block.blockNumber() < static_cast<int>(placed_.size()); }
    // Lays out, now, the blocks down to `y` and tells the view the new size.
    void lay_out_to(qreal y);
    // Lays out nothing more, whatever happens to the document: it is being taken apart.
    void retire();

protected:
    void documentChanged(int from, int removed, int added) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Placed {
        qreal top = 0;     // of the block's text, below its top margin
        qreal bottom = 0;  // of its text, above its bottom margin
    };

    qreal line_width() const;
    // The top of the text of the block that follows the laid-out ones.
    qreal next_top(const QTextBlock& block) const;
    Placed lay_out(const QTextBlock& block, qreal top) const;
    // Lays out the blocks after the laid-out ones while `more()` holds.
    template <typename More>
    void extend(More more) const;
    // ... up to and including block `number`.
    void extend_to_block(int number) const;
    // ... until the laid-out part reaches `y` (at least the first block).
    void extend_to_y(qreal y) const;
    // Forgets every block's lines, to be laid out again from the start.
    void restart();
    // Re-lays out the blocks `first` to `last` after an edit, keeping the ones below; the edit
    // added `gained_blocks` blocks (fewer than none when it took some away).
    void relayout(int first, int last, int gained_blocks);
    // The laid-out block whose text ends at or below `y`, or the last laid-out one.
    int block_at_y(qreal y) const;
    // Runs the next step soon.
    void schedule() const;
    // Tells the view the size of the part laid out so far, when it changed.
    void announce();

    mutable std::vector<Placed> placed_;  // the laid-out blocks, from the first, in order
    mutable qreal widest_ = 0;             // the widest line laid out, for an unwrapped document
    mutable QBasicTimer timer_;
    int blocks_ = 0;  // the document's block count at the last change
    bool retired_ = false;
    qreal announced_height_ = 0;
    std::chrono::steady_clock::time_point announced_at_;
    mutable std::chrono::steady_clock::time_point measure_frame_end_;  // measures until then share
    mutable std::chrono::steady_clock::time_point measure_deadline_;   // ... this much laying out
};

}  // namespace vokra
