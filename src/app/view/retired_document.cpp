#include "app/view/retired_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

#include "app/view/freed_memory.h"
#include "app/view/progressive_layout.h"
#include "core/free_elsewhere.h"

namespace vokra {

namespace {

constexpr std::chrono::milliseconds RETIRE_STEP_BUDGET{2};
// A cut costs what it takes away, whatever the document's size: this many characters (a few
// blocks of a result, a tenth of a millisecond) keep the step's budget close.
constexpr int CHARACTERS_PER_CUT = 2000;

// The steps begin once the document that replaced this one has been drawn.
constexpr int FIRST_RETIRE_STEP_DELAY_MS = 200;

}  // namespace

RetiredDocument::RetiredDocument(std::shared_ptr<QTextDocument> document, QObject* parent)
    : QObject(parent), document_(std::move(document)) {
    if (auto* layout = dynamic_cast<ProgressiveLayout*>(document_->documentLayout())) layout->retire();
    // Undo stays on: with it off, Qt compacts its text buffer each time another 96 KB has been cut
    // away, copying all the text that is left, so that a long result's cuts grew with its length.
    // What the cuts record for an undo is dropped after every step.
    document_->setUndoRedoEnabled(true);
    document_->clearUndoRedoStacks();
    timer_.start(FIRST_RETIRE_STEP_DELAY_MS, this);
}

void RetiredDocument::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + RETIRE_STEP_BUDGET;
    QTextCursor cut(document_.get());
    // Within an edit the cursor never asks the layout where it stands: the layout no longer
    // follows the text, and the lines it kept of a block cut short point past its end.
    cut.beginEditBlock();
    while (!document_->isEmpty() && std::chrono::steady_clock::now() < deadline) {
        cut.movePosition(QTextCursor::End);
        cut.setPosition(std::max(0, cut.position() - CHARACTERS_PER_CUT), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    cut.endEditBlock();
    document_->clearUndoRedoStacks();
    if (!document_->isEmpty()) {
        timer_.start(0, this);
        return;
    }
    timer_.stop();
    cut = QTextCursor();
    // The empty document still holds Qt's buffers as large as the whole result was, whose unmapping
    // grows with it; no thread's events reach it any more.
    document_->moveToThread(nullptr);
    free_elsewhere(std::move(document_));
    give_back_freed_memory();
    deleteLater();
}

}  // namespace vokra
