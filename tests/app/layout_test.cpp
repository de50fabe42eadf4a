// The window's geometry at every text size: no control overlaps another or reaches past the
// window's edge, and no label or button is cut.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <utility>
#include <vector>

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

TEST_F(LayoutTest, TheWindowOpensAt1000x760WhenItsRowsFitAndWiderWhenNot) {
    put_settings(R"({"font_size": 10})");
    start_shown();
    EXPECT_EQ(window_->size(), QSize(1000, 760));
    window_.reset();
    put_settings(R"({"font_size": 40})");
    start_shown();
    QApplication::processEvents();
    EXPECT_GT(window_->width(), 1000);
    EXPECT_EQ(window_->width(), window_->minimumWidth());
    EXPECT_EQ(window_->height(), 760);
    expect_no_overlap(40);
}

TEST_F(LayoutTest, TheWindowGrowsWithItsTextAndStaysAsTheUserSetItWhenTheTextShrinks) {
    start_shown();
    window_->bump(MAX_SIZE - window_->text_size());
    QApplication::processEvents();
    const int wide = window_->width();
    EXPECT_GT(wide, 1000);
    window_->bump(MIN_SIZE - MAX_SIZE);
    QApplication::processEvents();
    EXPECT_EQ(window_->width(), wide);
    EXPECT_LT(window_->minimumWidth(), 1000);
}

TEST_F(LayoutTest, TheSizeLabelKeepsOneWidthForEveryTwoDigitSize) {
    start_shown();
    // 10, 12 and 14 share the controls' font size, 10.
    window_->bump(MIN_SIZE - window_->text_size());
    QApplication::processEvents();
    const QWidget* size_label = control<QLabel>("size_label");
    const QRect label_rect = rect_in_window(size_label);
    const QRect shrink_rect = rect_in_window(button("A－"));
    for (int step = 0; step < 2; ++step) {
        window_->bump(2);
        QApplication::processEvents();
        // The rows above grow with the text: only the horizontal places count.
        for (const auto& [now, before] : {std::pair{rect_in_window(size_label), label_rect},
                                          std::pair{rect_in_window(button("A－")), shrink_rect}}) {
            EXPECT_EQ(now.left(), before.left()) << window_->text_size();
            EXPECT_EQ(now.width(), before.width()) << window_->text_size();
        }
    }
    // Wide enough for the widest size text of its font.
    for (const char* text : {"文字 88", "文字 44", "文字 10"}) {
        EXPECT_GE(size_label->contentsRect().width(), size_label->fontMetrics().horizontalAdvance(text));
    }
}

}  // namespace
}  // namespace vokra
