/*
 * Checks Speaker, which turns Ukrainian text into espeak phonemes and 16-bit samples, either all
 * at once or in chunks handed to a callback. The tests on the shared fixture use one loaded voice
 * and compare phonemes exactly but sample counts within a margin, because espeak's timing varies
 * between runs. They cover stress marks, text that must not be spoken, cancelling, a cap on long
 * input and calls from several threads. The SpeakerVoice tests at the end build speakers of their
 * own, among them one whose voice does not exist.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "speech/speaker.h"

namespace vokra {
namespace {

// One voice for the whole program, as the window has.
class SpeakerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        speaker_ = new Speaker();
        // Loading goes on apart from the constructor, so the state is only worth checking after
        // this wait.
        speaker_->wait_loaded();
        ASSERT_EQ(speaker_->state(), VoiceState::ready) << speaker_->failure_reason();
    }
    // StressTable inherits this pair and runs as a suite of its own, so the voice is deleted and
    // made anew between suites.
    static void TearDownTestSuite() {
        delete speaker_;
        speaker_ = nullptr;
    }
    static Speaker* speaker_;
};
Speaker* SpeakerTest::speaker_ = nullptr;

// Loudness as the root mean square: {3, -3} gives 3. The sum is a double because two squares of
// -32768 already exceed a 32-bit int. No samples count as 0, which avoids a division by zero.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (auto s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

struct StressCase {
    const char* name;
    // A stress mark is U+0301 placed directly after its vowel.
    std::string text;
    // In espeak's notation, where an apostrophe stands before the stressed vowel.
    std::string phonemes;
};
void PrintTo(const StressCase& c, std::ostream* os) { *os << c.name; }

class StressTable : public SpeakerTest, public ::testing::WithParamInterface<StressCase> {};

// The match is exact, so unstressed vowels count too: "замок" stressed on the first vowel gives
// z'AmVk and on the second zam'ok. A mark after a consonant or standing alone leaves espeak's own
// stress in place.
TEST_P(StressTable, ThePagesStressWins) { EXPECT_EQ(speaker_->phonemes(GetParam().text), GetParam().phonemes); }

// espeak alone says zam'ok for both castle and lock, pVm'ilka, jabl'ukV, uk@-r'Aina, m'oji.
INSTANTIATE_TEST_SUITE_P(Words, StressTable, ::testing::Values(
    StressCase{"castle_first_vowel", "за\u0301мок", "z'AmVk"},
    StressCase{"lock_second_vowel", "замо\u0301к", "zam'ok"},
    StressCase{"unmarked_keeps_espeak", "замок", "zam'ok"},
    StressCase{"pomylka_first_vowel", "по\u0301милка", "p'omilka"},
    StressCase{"capital_vowel", "За\u0301мок", "z'AmVk"},
    StressCase{"capital_word", "ПО\u0301МИЛКА", "p'omilka"},
    StressCase{"after_yi", "Украї\u0301на", "uk@-raj'ina"},
    StressCase{"after_ye", "моє\u0301", "mVj'e"},
    StressCase{"after_yu", "сім'ю\u0301", "simj'u"},
    StressCase{"after_ya", "я\u0301блуко", "'jablukV"},
    StressCase{"ascii_apostrophe", "п'я\u0301тниця", "pj'Atnitsja"},
    StressCase{"modifier_apostrophe", "пʼя\u0301тниця", "pj'Atnitsja"},
    StressCase{"right_quote_apostrophe", "п’я\u0301тниця", "pj'Atnitsja"},
    StressCase{"hyphen_second_part", "рожево-бі\u0301лий", "@-rVZ'EvV b'ilij"},
    StressCase{"hyphen_first_part", "ро\u0301жево-білий", "@-r'oZivV b'ilij"},
    StressCase{"several_words_each_count", "за\u0301мок і замо\u0301к, по\u0301милка", "z'AmVk 'i zam'ok p'omilka"},
    StressCase{"mark_after_consonant_ignored", "зам\u0301ок", "zam'ok"},
    StressCase{"mark_alone_ignored", "\u0301 замок \u0301", "zam'ok"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeakerTest, SamplesAreSpeechAtEspeaksRate) {
    const auto spoken = speaker_->pronounce("за\u0301мок");
    EXPECT_EQ(spoken.sample_rate, 22050);
    EXPECT_FALSE(spoken.nothing_to_say());
    EXPECT_GT(spoken.samples.size(), 22050u / 5);  // more than 0.2 s
    // A floor that silence or faint noise would not reach.
    EXPECT_GT(rms(spoken.samples), 500.0);
}

TEST_F(SpeakerTest, DurationGrowsWithTheText) {
    const auto one = speaker_->pronounce("кіт").samples.size();
    const auto three = speaker_->pronounce("кіт і пес").samples.size();
    const auto sentence = speaker_->pronounce("кіт і пес живуть у великому старому замку над рікою").samples.size();
    EXPECT_LT(one, three);
    EXPECT_LT(three, sentence);
}

TEST_F(SpeakerTest, NoUkrainianIsNothingToSay) {
    // "мы это" is Cyrillic and shares letters with Ukrainian, but ы and э are not in its alphabet,
    // and a word holding one is dropped whole.
    for (const char* text : {"", "castle", "城 と 鍵", "12345", "[zɐˈmɔk]", "мы это", "  ,.!? "}) {
        const auto spoken = speaker_->pronounce(text);
        EXPECT_TRUE(spoken.nothing_to_say()) << text;
        EXPECT_TRUE(spoken.samples.empty()) << text;
        // The rate is filled in even when there are no samples.
        EXPECT_EQ(spoken.sample_rate, 22050) << text;
    }
}

TEST_F(SpeakerTest, StreamingHandsOverChunksInOrder) {
    const std::string text = "кіт і пес живуть у замку";
    const auto whole = speaker_->pronounce(text);
    std::vector<std::int16_t> streamed;
    int chunks = 0;
    const std::atomic<bool> cancel(false);
    const auto outcome = speaker_->pronounce(
        text,
        [&](std::span<const std::int16_t> chunk) {
            ++chunks;
            streamed.insert(streamed.end(), chunk.begin(), chunk.end());
        },
        cancel);
    EXPECT_FALSE(outcome.cancelled);
    // Several chunks show that the sound is handed over as it is made and not in one piece at the
    // end.
    EXPECT_GT(chunks, 10);
    // The outcome counts exactly the samples that the callback received.
    EXPECT_EQ(outcome.samples, streamed.size());
    EXPECT_NEAR(double(streamed.size()), double(whole.samples.size()), 0.05 * double(whole.samples.size()));
    EXPECT_GT(rms(streamed), 500.0);
    EXPECT_EQ(outcome.phonemes, whole.phonemes);
}

TEST_F(SpeakerTest, CancelStopsEarly) {
    const std::string text = "Добрий день, як справи у вас сьогодні? Я дуже радий вас бачити. Кіт і пес живуть разом.";
    const auto full = speaker_->pronounce(text).samples.size();
    std::atomic<bool> cancel(false);
    int chunks = 0;
    const auto outcome = speaker_->pronounce(
        text,
        [&](std::span<const std::int16_t>) {
            // Set from inside the second callback. The flag has to be looked at before the next
            // chunk, so a third call never comes.
            if (++chunks == 2) cancel = true;
        },
        cancel);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(chunks, 2);
    EXPECT_LT(outcome.samples, full / 10);

    // A flag that is set beforehand stops the request before the callback has run at all.
    std::atomic<bool> before(true);
    const auto never_started = speaker_->pronounce(text, [&](std::span<const std::int16_t>) { ADD_FAILURE(); }, before);
    EXPECT_TRUE(never_started.cancelled);
    EXPECT_EQ(never_started.samples, 0u);
    // The synthesiser is whole again after a cancel. espeak varies its timing a little from one
    // request to the next, so lengths are compared within a margin.
    EXPECT_NEAR(double(speaker_->pronounce(text).samples.size()), double(full), 0.05 * double(full));
}

TEST_F(SpeakerTest, HostileInputInjectsNothing) {
    // espeak reads [[ ]] as phoneme input. Neither the bracketed parts nor the unpaired brackets
    // may reach it, which leaves the one Ukrainian word.
    EXPECT_EQ(speaker_->phonemes("[[z'amok]] кіт [[ p'es ]] ]] [["), "k'it");
    // Tags go with their attributes, while the text between them is still spoken.
    EXPECT_EQ(speaker_->phonemes("<speak><prosody rate='x-slow'>кіт</prosody><audio src='/etc/passwd'/></speak>"), "k'it");
    // Holds bytes that are invalid in UTF-8, an encoded surrogate (ED A0 80) and a NUL. The word
    // broken by bad bytes is dropped whole, not spoken as two pieces, and the NUL does not end the
    // text, since "миша" after it is still heard.
    const char broken[] = "кі\xff\xc0т \xed\xa0\x80 пес\x00 миша";
    // The explicit length keeps the embedded NUL and leaves out the literal's own terminator;
    // built from the pointer alone, the string would stop after "пес".
    EXPECT_EQ(speaker_->phonemes(std::string(broken, sizeof broken - 1)), "p'es m'iSa");
    EXPECT_TRUE(speaker_->pronounce("[[h@l'oU]]").nothing_to_say());
}

TEST_F(SpeakerTest, HugeTextIsCapped) {
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += "кіт ";
    const auto phonemes = speaker_->phonemes(huge);
    std::size_t words = 0;
    // Each search starts 4 characters on, the length of k'it, so a match is counted once.
    for (std::size_t pos = 0; (pos = phonemes.find("k'it", pos)) != std::string::npos; pos += 4) ++words;
    // Out of 100000 words 400 are left, which with their spaces make 1600 characters.
    EXPECT_EQ(words, 400u);
}

TEST_F(SpeakerTest, RequestsFromSeveralThreadsTakeTurns) {
    const auto expected = speaker_->pronounce("по\u0301милка");
    // Sized beforehand, so each thread writes to its own element and the vector never moves while
    // they run.
    std::vector<Pronunciation> got(4);
    std::vector<std::thread> threads;
    for (auto& g : got)
        threads.emplace_back([&g] { g = speaker_->pronounce("по\u0301милка"); });
    // The results may be read only after the joins.
    for (auto& t : threads) t.join();
    for (const auto& g : got) {
        EXPECT_EQ(g.phonemes, "p'omilka");
        EXPECT_NEAR(double(g.samples.size()), double(expected.samples.size()), 0.05 * double(expected.samples.size()));
        EXPECT_GT(rms(g.samples), 500.0);
    }
}

TEST(SpeakerVoice, MissingVoiceFailsWithAReason) {
    Speaker speaker("no-such-voice");
    // The wait also returns when loading fails; the state then tells which it was.
    speaker.wait_loaded();
    EXPECT_EQ(speaker.state(), VoiceState::failed);
    EXPECT_NE(speaker.failure_reason().find("no-such-voice"), std::string::npos) << speaker.failure_reason();
    try {
        speaker.pronounce("кіт");
        ADD_FAILURE() << "no failure";
    } catch (const SpeechError& e) {
        EXPECT_EQ(e.kind(), "SpeechError");
        // The message is the fixed sentence with the voice's name, and the cause is kept apart in
        // detail().
        EXPECT_EQ(e.message(), "音声「no-such-voice」を読み込めません");
        EXPECT_FALSE(e.detail().empty());
    }
}

TEST(SpeakerVoice, ASecondVoiceDoesNotDisturbTheFirst) {
    // Not waited for here, so phonemes() has to wait for the loading itself.
    Speaker ukrainian;
    Speaker missing("no-such-voice");
    missing.wait_loaded();
    EXPECT_EQ(ukrainian.phonemes("замо\u0301к"), "zam'ok");
    EXPECT_THROW(missing.phonemes("кіт"), SpeechError);
    // Asked again after the other speaker has failed, because espeak keeps its current voice for
    // the whole process and a failed one could have replaced it.
    EXPECT_EQ(ukrainian.phonemes("за\u0301мок"), "z'AmVk");
}

}  // namespace
}  // namespace vokra
