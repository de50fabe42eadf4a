#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/view/view_colours.h"
#include "core/types.h"
#include "lookup/first_screen.h"

class QTextDocument;

namespace vokra {

class GuiQueue;

// Where a result's documents go, on the thread that builds them: `first` gets the one to show
// now; when that is partial, holding only the first screen, `whole` follows with the whole
// document and the part that it completes.
struct DocumentHandOver {
    std::function<void(std::shared_ptr<QTextDocument> first, bool partial)> first;
    std::function<void(std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole)> whole;
};

// The same hand-over with each call posted to the window's thread, where `on_window` runs.
DocumentHandOver posted(std::shared_ptr<GuiQueue> queue, DocumentHandOver on_window);

// A document of `rows` built on the calling thread for the window's thread; nothing once the
// window (and with it the application that a document needs) is going.
std::shared_ptr<QTextDocument> document_for_window(GuiQueue& queue, std::span<const ResultRow> rows,
                                                   const ViewColours& colours);

// Builds a result's documents on the calling thread for the window's thread and hands them
// over: a result of more than twice FIRST_SCREEN_ROWS as its first screen before the rest is
// built, unless `at_once` (its first screen is on view already).
void build_result_documents(GuiQueue& queue, const std::vector<ResultRow>& rows, const ViewColours& colours,
                            const DocumentHandOver& hand_over, bool at_once = false);

// Builds the documents of rows the program already holds on a thread of its own, so that the
// GUI thread only swaps them in, and posts them to `hand_over` on the window's thread; whole
// `at_once` when their first screen is on view already.
void build_stored_document(std::shared_ptr<const std::vector<ResultRow>> rows, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, DocumentHandOver hand_over, bool at_once = false);

// As build_stored_document, with the rows in the store's packed form (pack_rows), unpacked on
// that thread too; `unreadable` is posted in place of the document when they cannot be.
void build_packed_document(std::shared_ptr<const std::string> packed, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, DocumentHandOver hand_over,
                           std::function<void()> unreadable);

}  // namespace vokra
