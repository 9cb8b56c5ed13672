// The window's size, place and state between runs, kept in the user's settings.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/app/window_memory.h"

namespace bodro {
namespace {

class WindowMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
    }
    void TearDown() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString()); }

    QTemporaryDir config_;
};

TEST_F(WindowMemory, NothingRememberedLeavesTheWindowAsItIs) {
    QWidget window;
    window.resize(405, 720);
    EXPECT_FALSE(window_memory::restore(window));
    EXPECT_EQ(window.size(), QSize(405, 720));
}

TEST_F(WindowMemory, SizePlaceAndStateComeBackAndLiveInTheConfigDirectory) {
    const struct {
        const char* name;
        Qt::WindowStates state;
    } cases[] = {
        {"normal", Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized},
        {"fullscreen", Qt::WindowFullScreen},
    };
    for (const auto& c : cases) {
        {
            QWidget window;
            window.setGeometry(40, 60, 500, 890);
            window.setWindowState(c.state);
            window_memory::remember(window);
        }
        QWidget next;
        next.resize(300, 300);
        ASSERT_TRUE(window_memory::restore(next)) << c.name;
        EXPECT_EQ(next.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), c.state) << c.name;
        // Left maximised or fullscreen, it still goes back to its own size when restored down.
        const QRect normal = next.windowState() == Qt::WindowNoState ? next.geometry() : next.normalGeometry();
        EXPECT_EQ(normal.size(), QSize(500, 890)) << c.name;
    }
    const QFileInfo file(window_memory::settings_file());
    EXPECT_EQ(file.absolutePath(), QDir(config_.path()).filePath("bodropolis"));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.fileName(), "bodropolis.conf");
}

TEST_F(WindowMemory, AKeptWindowIsWrittenDownOnceItRests) {
    QWidget window;
    window.resize(400, 700);
    window.show();
    window_memory::keep(window);
    const auto stored = [] { return window_memory::settings().value("window/geometry").toByteArray(); };
    for (int w : {410, 420, 430}) window.resize(w, 760);
    EXPECT_TRUE(stored().isEmpty()) << "written before the window came to rest";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored().isEmpty(); }, 5000));

    QWidget next;
    ASSERT_TRUE(window_memory::restore(next));
    EXPECT_EQ(next.size(), QSize(430, 760));
}

}  // namespace
}  // namespace bodro
