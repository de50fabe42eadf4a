#pragma once

// The window laid out on the offscreen platform's screens: every control of it, checks that
// none overlaps another, reaches past the window's edge or is cut, and the window on one of the
// screens of screens.json with the room that it may take there.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace vokra {

inline QRect rect_in_window(const QWidget* control) { return {control->mapTo(control->window(), QPoint(0, 0)), control->size()}; }

inline std::string name_of(const QWidget* control) {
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

// The laptop's and the desktop's screen, named by their labels.
inline auto screen_cases() {
    return ::testing::Values(ScreenCase{"laptop", "1366x768", {1366, 768}},
                             ScreenCase{"desktop", "1920x1080", {1920, 1080}});
}
inline std::string screen_label(const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.label; }

}  // namespace vokra
