#pragma once

#include <QTextBlock>
#include <QTextDocument>

#include <string>

#include "app/view/result_styles.h"
#include "app/view/result_view.h"

namespace vokra::test {

// The view's text with its styles made visible: "<h>…</h>" for "head", "<j>…</j>" for "ja",
// "<hj>…</hj>" for both, and each line feed as "¶" or, when it carries "head", "<h>¶</h>"; a
// line separator within a block is a line feed too.
inline std::string view_markup(const QTextDocument& document) {
    const auto wrap = [](bool head, bool ja, const std::string& text) {
        if (head && ja) return "<hj>" + text + "</hj>";
        if (head) return "<h>" + text + "</h>";
        if (ja) return "<j>" + text + "</j>";
        return text;
    };
    std::string out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString text = it.fragment().text().replace(QChar::LineSeparator, u'¶');
            out += wrap(format.boolProperty(HEAD_STYLE), format.boolProperty(JA_STYLE), text.toStdString());
        }
        const QTextBlock next = block.next();
        if (next.isValid()) out += wrap(next.charFormat().boolProperty(HEAD_STYLE), false, "¶");
    }
    return out;
}

}  // namespace vokra::test
