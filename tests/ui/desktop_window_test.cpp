// The window's size, place and state between runs, kept in the user's settings.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QTemporaryDir config_;
    QByteArray previous_;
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
    const auto stored = [] { return window_memory::stored_geometry(); };
    for (int w : {410, 420, 430}) window.resize(w, 760);
    EXPECT_TRUE(stored().isEmpty()) << "written before the window came to rest";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored().isEmpty(); }, 5000));

    QWidget next;
    ASSERT_TRUE(window_memory::restore(next));
    EXPECT_EQ(next.size(), QSize(430, 760));
}

// Whatever stands at the file's name: a FIFO must not hang the start, a huge file must not be read,
// and the file is never written through a link (it once turned a victim file, and /dev/zero for a
// game run as root, into the window's geometry). Each link here points at a victim of the test's own.
TEST_F(WindowMemory, WhatStandsAtTheNameIsReadSafelyAndNeverWrittenThrough) {
    const QString dir = QDir(config_.path()).filePath("bodropolis");
    const QString file = QDir(dir).filePath("bodropolis.conf");
    const QString victim = config_.filePath("victim.txt");
    const struct {
        const char* name;
        std::function<void()> make;
        bool replaced;  // the game's own file takes the name once the window is remembered
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0); }, true},
        {"200 MB file",
         [&] {
             QFile big(file);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(200LL * 1024 * 1024));
         },
         true},
        {"link to a victim", [&] { ASSERT_TRUE(QFile::link(victim, file)); }, true},
        {"dangling link", [&] { ASSERT_TRUE(QFile::link(config_.filePath("nowhere"), file)); }, true},
        {"directory", [&] { ASSERT_TRUE(QDir().mkpath(file)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir).removeRecursively();
        QFile::remove(victim);
        ASSERT_TRUE(QDir().mkpath(dir));
        {
            QFile v(victim);
            ASSERT_TRUE(v.open(QIODevice::WriteOnly));
            v.write("the victim's own text");
        }
        c.make();

        QWidget window;
        window.resize(405, 720);
        EXPECT_FALSE(window_memory::restore(window)) << "nothing of ours to read";
        EXPECT_EQ(window.size(), QSize(405, 720));
        window.resize(430, 760);
        EXPECT_EQ(window_memory::remember(window), c.replaced);

        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), "the victim's own text");
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
        if (c.replaced) {
            EXPECT_TRUE(S_ISREG(info.st_mode));
            QWidget next;
            ASSERT_TRUE(window_memory::restore(next));
            EXPECT_EQ(next.size(), QSize(430, 760));
        } else {
            EXPECT_TRUE(S_ISDIR(info.st_mode));
        }
    }
}

}  // namespace
}  // namespace bodro
