#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/types.h"

class QTextDocument;
class QThread;

namespace vokra {

struct ViewColours;

inline constexpr const char* NOT_FOUND_TEXT = "見つかりませんでした。";

// Replaces the document's content with a result: pieces styled "head" on heading rows and "ja"
// where Japanese, a line feed after each row ("head" on heading rows); the not-found text for
// an empty result.
void fill_document(QTextDocument& document, const std::vector<ResultRow>& rows, const ViewColours& colours);

// A new document holding a result's rows (or its first ones), unmodified and with nothing to
// undo, for a result view to show. It may be built on any thread (a document and its cursors
// are reentrant) and is handed to `owner`, the view's thread.
std::shared_ptr<QTextDocument> result_document(std::span<const ResultRow> rows, const ViewColours& colours,
                                               QThread* owner);

// The rows that the document shows, as a correction stores them: cut at line feeds and style
// boundaries, "head" rows where any piece is a heading, neighbouring pieces of the same "ja"
// flag merged. A line separator that a row's own text holds stays in it. A blank line is a row
// without pieces; text after the last line feed counts only when it has pieces.
std::vector<ResultRow> rows_from_document(const QTextDocument& document);

}  // namespace vokra
