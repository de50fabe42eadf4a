#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include "app/desktop/desktop_identity.h"

namespace vokra {
namespace {

TEST(DesktopIdentity, WindowsCarryTheBuiltInIconAndTheDesktopEntryName) {
    present_to_desktop();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("vokra-ja"));

    const QWidget window;
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {48, 128, 256}) {
        // The rendered files themselves, not only the sizes the icon was told about.
        const QImage image(QStringLiteral(":/icons/%1x%1/vokra-ja.png").arg(size));
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size)) << size;
        // The tile's corner is transparent and its middle is drawn.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 4)), 255) << size;
    }
}

}  // namespace
}  // namespace vokra
