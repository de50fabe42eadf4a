#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/view/view_colours.h"
#include "core/types.h"

class QTextDocument;

namespace vokra {

class GuiQueue;

// The result's document, built on the calling thread for the window's thread; nothing once the
// window (and with it the application that a document needs) is going.
std::shared_ptr<QTextDocument> document_for_window(GuiQueue& queue, const std::vector<ResultRow>& rows,
                                                   const ViewColours& colours);

// Builds the document of rows the program already holds on a thread of its own, so that the
// GUI thread only swaps it in, and posts it to `done` on the window's thread.
void build_stored_document(std::shared_ptr<const std::vector<ResultRow>> rows, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, std::function<void(std::shared_ptr<QTextDocument>)> done);

}  // namespace vokra
