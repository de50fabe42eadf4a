// The window's geometry at every text size: no control overlaps another or reaches past the
// window's edge, and no label or button is cut; the window and its minimum size fit the screens
// of a laptop (1366×768) and a desktop (1920×1080), title bar included, and so do its lists.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>

#include "app/widgets/entry_list_dialog.h"
#include "app/widgets/screen_area.h"
#include "app/widgets/text_size.h"
#include "layout_fixture.h"

namespace vokra {
namespace {

TEST_F(LayoutTest, NoControlOverlapsAnotherAtAnySizeOrWidth) {
    start_shown();
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) {
        window_->bump(size - window_->text_size());
        // The narrowest window the user can set, then a wide one.
        for (const int width : {0, 2400}) {
            window_->resize(width, 760);
            QApplication::processEvents();
            expect_no_overlap(size);
            if (HasFailure()) return;
        }
    }
}

TEST_F(LayoutTest, TheSizeLabelKeepsOneWidthForEveryTwoDigitSize) {
    start_shown();
    // 10, 12 and 14 share the controls' font size, 10.
    window_->bump(MIN_SIZE - window_->text_size());
    QApplication::processEvents();
    const QWidget* size_label = control<QLabel>("size_label");
    // The controls stand from the right edge, which moves when the window widens with its rows:
    // their places are counted from there.
    const auto from_right = [&](const QWidget* control) {
        QRect rect = rect_in_window(control);
        rect.moveLeft(window_->width() - rect.left());
        return rect;
    };
    const QRect label_rect = from_right(size_label);
    const QRect shrink_rect = from_right(button("A－"));
    for (int step = 0; step < 2; ++step) {
        window_->bump(2);
        QApplication::processEvents();
        // The rows above grow with the text: only the horizontal places count.
        for (const auto& [now, before] : {std::pair{from_right(size_label), label_rect},
                                          std::pair{from_right(button("A－")), shrink_rect}}) {
            EXPECT_EQ(now.left(), before.left()) << window_->text_size();
            EXPECT_EQ(now.width(), before.width()) << window_->text_size();
        }
    }
    // Wide enough for the widest size text of its font.
    for (const char* text : {"文字 88", "文字 44", "文字 10"}) {
        EXPECT_GE(size_label->contentsRect().width(), size_label->fontMetrics().horizontalAdvance(text));
    }
}

TEST_P(ScreenLayoutTest, AtEverySizeTheWindowAndItsLeastSizeFitTheScreenWithNothingCut) {
    start_on_screen();
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) {
        set_text_size(size);
        expect_within_screen(*window_, size);
        const QSize room = room_for(*window_);
        EXPECT_LE(window_->minimumWidth(), room.width()) << "at size " << size;
        EXPECT_LE(window_->minimumHeight(), room.height()) << "at size " << size;
        // The smallest window that the user can set, then one as large as the screen allows.
        for (const QSize asked : {QSize(0, 0), room}) {
            window_->resize(asked);
            QApplication::processEvents();
            expect_within_screen(*window_, size);
            expect_no_overlap(size);
            if (HasFailure()) return;
        }
    }
}

TEST_P(ScreenLayoutTest, TheWindowOpensAsWideAsItsRowsWantWithinTheScreenAtAnyStoredSize) {
    for (const int size : {MIN_SIZE, DEFAULT_SIZE, 26, MAX_SIZE}) {
        window_.reset();
        put_settings("{\"font_size\": " + std::to_string(size) + "}");
        start_on_screen();
        expect_within_screen(*window_, size);
        // As wide as the rows want on one line each, taller only where they need it, and never
        // beyond what the window may take.
        const Extent usable = usable_area(*window_);
        const QSize opening = QSize(std::max(1000, window_->layout()->sizeHint().width()), 760)
                                  .expandedTo(window_->minimumSize())
                                  .boundedTo({usable.width, usable.height});
        EXPECT_EQ(window_->size(), opening) << "at size " << size;
        expect_no_overlap(size);
    }
}

TEST_P(ScreenLayoutTest, TheWindowGrowsWithItsTextWithinTheScreenAndShrinksBackToTheUsersSize) {
    start_on_screen();
    set_text_size(MIN_SIZE);
    window_->resize(0, 0);
    QApplication::processEvents();
    const QSize chosen = window_->size();
    set_text_size(MAX_SIZE);
    EXPECT_GT(window_->width(), chosen.width());
    expect_within_screen(*window_, MAX_SIZE);
    expect_no_overlap(MAX_SIZE);
    set_text_size(MIN_SIZE);
    EXPECT_EQ(window_->size(), chosen);
}

TEST_P(ScreenLayoutTest, ASizeTheUserGaveTheWindowStaysWhenTheTextChanges) {
    start_on_screen();
    set_text_size(DEFAULT_SIZE);
    const QSize chosen(900, 600);
    window_->resize(chosen);
    QApplication::processEvents();
    for (const int size : {MIN_SIZE, 26, DEFAULT_SIZE}) {
        set_text_size(size);
        expect_no_overlap(size);
    }
    EXPECT_EQ(window_->size(), chosen);
}

TEST_P(ScreenLayoutTest, TheHistoryAndWordBookListsGrowWithTheTextWithinTheScreen) {
    start_on_screen();
    for (const auto& [button_name, name] : {std::pair{"book_btn", "word_book"}, std::pair{"history_btn", "history_list"}}) {
        QSize last;
        for (const int size : {MIN_SIZE, DEFAULT_SIZE, MAX_SIZE}) {
            set_text_size(size);
            control<QPushButton>(button_name)->click();
            QApplication::processEvents();
            auto* list = window_->findChild<EntryListDialog*>(name);
            ASSERT_NE(list, nullptr) << name;
            ASSERT_TRUE(list->isVisible()) << name;
            expect_within_screen(*list, size);
            if (size > MIN_SIZE) {
                EXPECT_TRUE(list->width() > last.width() || list->width() == room_for(*list).width())
                    << name << " at size " << size;
                EXPECT_TRUE(list->height() > last.height() || list->height() == room_for(*list).height())
                    << name << " at size " << size;
            }
            last = list->size();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, screen_cases(), screen_label);

// A desktop's screen has the room for every control at its whole width.
class WideScreenLayoutTest : public ScreenLayoutTest {};

// The dictionary list gives way only where its line is short of room, rather than take a line
// more: narrower than its whole width, it stands on a line that it and the controls after it
// fill to the row's edge.
TEST_P(WideScreenLayoutTest, TheDictionaryListHasItsWholeWidthWhereItsLineHasRoom) {
    start_on_screen();
    auto* box = control<QComboBox>("dict_box");
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) {
        set_text_size(size);
        window_->resize(room_for(*window_).width(), window_->height());
        QApplication::processEvents();
        if (box->width() == box->maximumWidth()) continue;
        const QRect list = rect_in_window(box);
        int line_end = list.right();
        for (const char* after : {"star_btn", "more_btn"}) {
            const QRect next = rect_in_window(control<QWidget>(after));
            if (next.center().y() >= list.top() && next.center().y() <= list.bottom()) line_end = next.right();
        }
        EXPECT_EQ(line_end + 1, window_->width() - 8) << "at size " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WideScreenLayoutTest,
                         ::testing::Values(ScreenCase{"desktop", "1920x1080", {1920, 1080}}), screen_label);

}  // namespace
}  // namespace vokra
