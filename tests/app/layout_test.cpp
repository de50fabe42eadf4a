// The window's geometry at every text size: no control overlaps another or reaches past the
// window's edge, and no label or button is cut; the window and its minimum size fit the screens
// of a laptop (1366×768) and a desktop (1920×1080), title bar included, and so do its lists.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/entry_list_dialog.h"
#include "app/widgets/forms_line.h"
#include "app/widgets/screen_area.h"
#include "app/widgets/text_size.h"
#include "window_fixture.h"

namespace vokra {
namespace {

QRect rect_in_window(const QWidget* control) { return {control->mapTo(control->window(), QPoint(0, 0)), control->size()}; }

std::string name_of(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return "label \"" + label->text().toStdString() + "\"";
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return "button \"" + button->text().toStdString() + "\"";
    }
    return control->metaObject()->className() + std::string(" ") + control->objectName().toStdString();
}

class LayoutTest : public WindowTest {
protected:
    // Every control of the window, whatever row it sits in.
    std::vector<QWidget*> controls() const {
        std::vector<QWidget*> found;
        for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) found.push_back(child);
        }
        return found;
    }

    // Labels and check boxes get their natural width; buttons, some of which have a width of
    // their own, at least the width of their text.
    static void expect_whole_text(const QWidget* control, int size) {
        if (control->objectName() == "status") return;  // elided by design
        const auto* button = qobject_cast<const QPushButton*>(control);
        if (button) {
            EXPECT_GE(button->contentsRect().width(), button->fontMetrics().horizontalAdvance(button->text()))
                << name_of(control) << " is cut at size " << size;
        } else if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << name_of(control) << " is cut at size " << size;
        }
    }

    void expect_no_overlap(int size) const {
        const std::vector<QWidget*> all = controls();
        ASSERT_GT(all.size(), 15u);
        const QRect window_rect(QPoint(0, 0), window_->size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const QRect a = rect_in_window(all[i]);
            EXPECT_TRUE(window_rect.contains(a)) << name_of(all[i]) << " reaches past the edge at size " << size
                                                 << ", window width " << window_->width();
            expect_whole_text(all[i], size);
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(a.intersects(rect_in_window(all[j])))
                    << name_of(all[i]) << " overlaps " << name_of(all[j]) << " at size " << size << ", window width "
                    << window_->width();
            }
        }
    }
};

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

struct ScreenCase {
    const char* label;
    const char* name;  // as screens.json names the offscreen platform's screens
    QSize size;
    friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.label << " " << c.name; }
};

// The window on one of the two screens, with a title bar above it: the taller of the style's
// and the one that the platform reports.
class ScreenLayoutTest : public LayoutTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    QScreen* screen() const {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == GetParam().name) return screen;
        }
        return nullptr;
    }

    void SetUp() override {
        ASSERT_NE(screen(), nullptr) << "the tests' offscreen platform has no screen " << GetParam().name;
        ASSERT_EQ(screen()->availableGeometry().size(), GetParam().size);
    }

    MainWindow& start_on_screen() {
        start();
        window_->setScreen(screen());
        window_->move(screen()->availableGeometry().topLeft());
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QApplication::processEvents();
        EXPECT_EQ(window_->screen(), screen());
        return *window_;
    }

    // What the window itself may take of the screen.
    QSize room_for(const QWidget& window) const {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        const int title_bar = std::max(inner.top() - outer.top(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const QSize available = screen()->availableGeometry().size();
        return {available.width() - (outer.width() - inner.width()),
                available.height() - title_bar - (outer.bottom() - inner.bottom())};
    }

    void expect_within_screen(const QWidget& window, int size) const {
        const QSize room = room_for(window);
        EXPECT_LE(window.width(), room.width()) << window.objectName().toStdString() << " at size " << size;
        EXPECT_LE(window.height(), room.height()) << window.objectName().toStdString() << " at size " << size;
    }

    void set_text_size(int size) {
        window_->bump(size - window_->text_size());
        QApplication::processEvents();
    }
};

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

// The controls that the "詳細設定" button folds away on a short screen.
constexpr const char* FOLDING_CONTROLS[] = {"keep_en", "engine_box", "remember", "use_saved", "gkey_entry", "key_entry"};

TEST_P(ScreenLayoutTest, WithSuggestionsShownTheWindowFitsAtEverySizeAndEveryControlStaysReachable) {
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

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenCase{"laptop", "1366x768", {1366, 768}},
                                           ScreenCase{"desktop", "1920x1080", {1920, 1080}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.label; });

}  // namespace
}  // namespace vokra
