// The window on a screen too short for all of its rows: a misspelling's suggestions shown, at
// every text size the window and its minimum fit the screen, nothing overlaps, and every
// control is shown or folded behind the "詳細設定" button, which opens them within the screen.
#include <QApplication>
#include <QPushButton>

#include "app/widgets/forms_line.h"
#include "app/widgets/text_size.h"
#include "layout_fixture.h"

namespace vokra {
namespace {

using FoldLayoutTest = ScreenLayoutTest;

// The controls that the "詳細設定" button folds away on a short screen.
constexpr const char* FOLDING_CONTROLS[] = {"keep_en", "engine_box", "remember", "use_saved", "gkey_entry", "key_entry"};

TEST_P(FoldLayoutTest, WithSuggestionsShownTheWindowFitsAtEverySizeAndEveryControlStaysReachable) {
    start_on_screen();
    // A misspelling's suggestions: one more line above the view.
    control<FormsLine>("forms_line")->show_words("もしかして:", {"котят", "кота", "коти", "коту"}, Qt::blue);
    auto* more = control<QPushButton>("more_btn");
    ASSERT_NE(more, nullptr);
    // As the window opens them, then opened by the user wherever they were folded.
    for (const bool opened : {false, true}) {
        for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) {
            set_text_size(size);
            if (opened && !more->isChecked()) more->click();
            QApplication::processEvents();
            expect_within_screen(*window_, size);
            const QSize room = room_for(*window_);
            EXPECT_LE(window_->minimumHeight(), room.height()) << "at size " << size << (opened ? ", opened" : "");
            expect_no_overlap(size);
            EXPECT_TRUE(more->isVisible());
            for (const char* name : FOLDING_CONTROLS) {
                EXPECT_EQ(control<QWidget>(name)->isVisible(), more->isChecked()) << name << " at size " << size;
            }
            if (HasFailure()) return;
        }
    }
    // Only a short screen folds them; the user's choice then holds at every size.
    EXPECT_TRUE(more->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Screens, FoldLayoutTest, screen_cases(), screen_label);

}  // namespace
}  // namespace vokra
