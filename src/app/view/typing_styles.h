#pragma once

class QTextDocument;

namespace vokra {

struct ViewColours;

// Gives the text typed or pasted at [from, to) the styles ("head", "ja") that both characters
// around it carry, instead of Qt's rule of taking the format before the cursor.
void apply_neighbour_styles(QTextDocument& document, int from, int to, const ViewColours& colours);

}  // namespace vokra
