#include "reading/sentence_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

std::vector<std::string> sentences_in(const std::string& text) {
    std::vector<std::string> sentences;
    for (const TextSpan& span : sentence_spans(text)) sentences.push_back(text.substr(span.begin, span.end - span.begin));
    return sentences;
}

struct SentenceCase {
    std::string text;
    std::vector<std::string> sentences;
};

TEST(SentenceSpans, EndsAfterTheWhiteSpaceThatFollowsAnEnd) {
    const std::vector<SentenceCase> cases = {
        {"Кіт спить. Пес гавкає! Чому? Бо так… Кінець.", {"Кіт спить. ", "Пес гавкає! ", "Чому? ", "Бо так… ", "Кінець."}},
        {"Він сказав: «Іди.» Я пішов.", {"Він сказав: «Іди.» ", "Я пішов."}},
        {"Що?! Так...\nДалі", {"Що?! ", "Так...\n", "Далі"}},
        {"Заголовок\n\nТекст абзацу\nз рядками", {"Заголовок\n\n", "Текст абзацу\nз рядками"}},
        {"Рядок\n \t\nще", {"Рядок\n \t\n", "ще"}},
        {"3.14 і v1.2 не кінці", {"3.14 і v1.2 не кінці"}},
        {"Кінець.  ", {"Кінець.  "}},
        {"  Привіт. Так", {"  Привіт. ", "Так"}},
        {"...", {"..."}},
        {"", {}},
    };
    for (const SentenceCase& c : cases) EXPECT_EQ(sentences_in(c.text), c.sentences) << c.text;
}

}  // namespace
}  // namespace vokra
