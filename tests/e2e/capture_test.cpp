// The screenshot run, start to end, on a temporary data directory.
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "programs/game/capture_run.h"
#include "e2e_fixture.h"
#include "ui/screens/main_menu.h"

namespace bodro::e2e {
namespace {

// Runs the screenshot pass in-process on the fixture's temporary data directory and collects what
// it reports. run() builds fresh services and a window, lets CaptureRun work until it signals an
// exit code, then tears everything down, so a test can call it repeatedly. The advert count lives
// in the fixture and adds up over those calls.
class Capture : public Program {
protected:
    struct Result {
        // Stays -1 until the finished signal arrives; the wait in run() ends at the first value of
        // 0 or more, so a timeout leaves -1 and fails the tests' exit code checks.
        int exit_code = -1;
        QStringList ready;  // the files announced, in order
        std::string out;
        bool menu_had_splash_or_banner = false;
    };

    // One whole run with the real frame loop; only the second between build and picture is cut.
    Result run() {
        Result r;
        // launch() is not used here because it stops the frame timer, which this run needs. The
        // services come before the window, which takes a reference to them.
        services_ = std::make_unique<Services>();
        window_ = std::make_unique<AppWindow>(*services_, register_all_screens);
        window_->resize(AppWindow::CANVAS_WIDTH, AppWindow::CANVAS_HEIGHT);
        window_->show();
        CaptureRun capture(*window_);
        capture.set_settle_ms(0);
        QObject::connect(&capture, &CaptureRun::finished, [&r](int code) { r.exit_code = code; });
        QObject::connect(&capture, &CaptureRun::shot_ready, [&](const QString& file) {
            r.ready << file;
            // The cast gives null on other screens, so only a menu picture sets the flag.
            if (auto* menu = qobject_cast<MainMenu*>(capture.shown()))
                r.menu_had_splash_or_banner = menu->splash() != nullptr || menu->banner() != nullptr;
        });
        for (auto signal : {&AdManager::interstitial_shown, &AdManager::banner_shown, &AdManager::rewarded_granted})
            QObject::connect(&services_->ads, signal, [this] { ++adverts_; });

        ::testing::internal::CaptureStdout();
        capture.start();
        // EXPECT, not ASSERT: run() returns a value, and after a timeout the stdout capture must
        // still be ended and the program closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return r.exit_code >= 0; }, 30000));
        r.out = ::testing::internal::GetCapturedStdout();
        quit();
        return r;
    }

    static QStringList expected_files() {
        QStringList files;
        for (const CaptureRun::Shot& shot : CaptureRun::shots()) files << shot.file;
        return files;
    }

    QDir shots() const { return QDir(path("shots")); }
    int adverts_ = 0;
};

TEST_F(Capture, TwoRunsLeaveEveryPictureAndNeverTouchTheSave) {
    // The player's own game and settings are on disk before the run.
    const QByteArray save = "{\"version\": 3, \"day\": 42, \"money\": 5}";
    const QByteArray meta = "{\"dark_theme\": true}";
    for (const auto& [name, bytes] : {std::pair{"save.json", save}, std::pair{"meta.json", meta}}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An old picture of the same name is replaced.
    ASSERT_TRUE(QDir().mkpath(shots().path()));
    {
        // These three bytes are no image: if they survived the run, QImage would load as null and
        // fail the size check below.
        QFile stale(shots().filePath("01_menu.png"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("old");
    }

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const Result r = run();
        EXPECT_EQ(r.exit_code, 0);
        // List equality also catches a picture announced twice or out of order.
        EXPECT_EQ(r.ready, expected_files());
        for (const QString& file : expected_files())
            EXPECT_NE(r.out.find(QString("[SHOT] ready %1 active=%1\n").arg(file).toStdString()), std::string::npos);
        EXPECT_NE(r.out.find("[SHOT] ALL DONE"), std::string::npos);
        EXPECT_FALSE(r.menu_had_splash_or_banner);
        EXPECT_EQ(adverts_, 0);

        // The folder is listed by name but compared with the shots in their run order, so file
        // names must sort in that order. A stray extra picture fails too.
        QStringList on_disk = shots().entryList({"*.png"}, QDir::Files, QDir::Name);
        QStringList wanted;
        for (const QString& file : expected_files()) wanted << file + ".png";
        EXPECT_EQ(on_disk, wanted);
        for (const QString& file : wanted) {
            const QImage image(shots().filePath(file));
            EXPECT_EQ(image.size(), QSize(AppWindow::CANVAS_WIDTH, AppWindow::CANVAS_HEIGHT)) << file.toStdString();
        }
    }

    for (const auto& [name, bytes] : {std::pair{"save.json", save}, std::pair{"meta.json", meta}}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Comparing raw bytes catches even a rewrite that keeps the same values.
        EXPECT_EQ(f.readAll(), bytes) << name;
    }
}

TEST_F(Capture, DayEndOfThePreparedGameSavesNothing) {
    services_ = std::make_unique<Services>();
    CaptureRun::prepare_game(*services_);
    // A day end saves the game; during the run it must not.
    services_->economy.end_day();
    // The day is checked as well, since missing files alone would also fit a day end that did
    // nothing.
    EXPECT_EQ(game().day, 8);
    EXPECT_FALSE(QFile::exists(path("save.json")));
    EXPECT_FALSE(QFile::exists(path("meta.json")));
}

TEST_F(Capture, PictureThatCannotBeWrittenFailsTheRun) {
    // A file where the folder belongs: the folder cannot be made.
    {
        // Opening for writing creates an empty file, which is enough to occupy the name.
        QFile blocker(path("shots"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const Result r = run();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.ready.isEmpty());
    EXPECT_EQ(r.out.find("[SHOT] ready"), std::string::npos);
    EXPECT_TRUE(QFileInfo(path("shots")).isFile());
}

}  // namespace
}  // namespace bodro::e2e
