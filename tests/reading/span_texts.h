#pragma once

#include <string>
#include <vector>

#include "reading/text_span.h"

namespace vokra::test {

// The text of each span, to compare spans as the words and sentences they are.
inline std::vector<std::string> span_texts(const std::string& text, const std::vector<TextSpan>& spans) {
    std::vector<std::string> texts;
    for (const TextSpan& span : spans) texts.push_back(text.substr(span.begin, span.end - span.begin));
    return texts;
}

}  // namespace vokra::test
