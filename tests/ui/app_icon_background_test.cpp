// The window icon painted on a worker arrives on the application whole, as the interface thread
// would have painted it.
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/app/app_icon.h"

namespace bodro {
namespace {

TEST(AppIconTest, PaintedInTheBackgroundItIsTheSameIconAtEverySize) {
    QGuiApplication::setWindowIcon(QIcon());
    set_app_icon_in_background();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::windowIcon().isNull(); }, 5000));
    const QIcon set = QGuiApplication::windowIcon();
    const QIcon here = app_icon();
    ASSERT_EQ(set.availableSizes(), here.availableSizes());
    for (const QSize& size : here.availableSizes())
        EXPECT_EQ(set.pixmap(size).toImage(), here.pixmap(size).toImage()) << size.width();
    QGuiApplication::setWindowIcon(QIcon());
}

}  // namespace
}  // namespace bodro
