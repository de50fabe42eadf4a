#include "app/view/retired_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

#include "app/view/freed_memory.h"
#include "app/view/progressive_layout.h"

namespace vokra {

namespace {

constexpr std::chrono::milliseconds RETIRE_STEP_BUDGET{2};
// A block holds up to a whole entry's body rows.
constexpr int BLOCKS_PER_CUT = 25;

// The steps begin once the document that replaced this one has been drawn.
constexpr int FIRST_RETIRE_STEP_DELAY_MS = 200;

}  // namespace

RetiredDocument::RetiredDocument(std::shared_ptr<QTextDocument> document, QObject* parent)
    : QObject(parent), document_(std::move(document)) {
    if (auto* layout = dynamic_cast<ProgressiveLayout*>(document_->documentLayout())) layout->retire();
    // What is cut away must not be kept for an undo.
    document_->setUndoRedoEnabled(false);
    timer_.start(FIRST_RETIRE_STEP_DELAY_MS, this);
}

void RetiredDocument::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + RETIRE_STEP_BUDGET;
    while (document_->blockCount() > 1 && std::chrono::steady_clock::now() < deadline) {
        const int first = std::max(0, document_->blockCount() - BLOCKS_PER_CUT);
        QTextCursor cut(document_.get());
        cut.setPosition(document_->findBlockByNumber(first).position());
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    if (document_->blockCount() > 1) {
        timer_.start(0, this);
        return;
    }
    timer_.stop();
    document_.reset();
    give_back_freed_memory();
    deleteLater();
}

}  // namespace vokra
