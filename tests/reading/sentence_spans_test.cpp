/*
 * Checks where sentence_spans cuts a text, comparing the cut pieces as strings, so that a lost or
 * doubled space shows.
 */
#include "reading/sentence_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "span_texts.h"

namespace vokra {
namespace {

std::vector<std::string> sentences_in(const std::string& text) { return test::span_texts(text, sentence_spans(text)); }

struct SentenceCase {
    std::string text;
    std::vector<std::string> sentences;
};

// A closing quote and the white space after an end stay with the sentence before. A full stop with
// no space after it, as in 3.14, ends nothing. A single line break does not end a sentence, but a
// blank line does, even one holding spaces or tabs.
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
