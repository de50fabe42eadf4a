#pragma once

class QTextDocument;

namespace vokra {

// Gives the text typed or pasted at [from, to) the styles ("head", "ja") that both characters
// around it carry, instead of Qt's rule of taking the format before the cursor. The change joins
// the typing's own undo step, so that one undo takes back both.
void apply_neighbour_styles(QTextDocument& document, int from, int to);

}  // namespace vokra
