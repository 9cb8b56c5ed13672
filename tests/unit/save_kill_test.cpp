// A game killed while it saves must leave a save that still loads: a helper process writes a
// large game in a loop and is killed with SIGKILL at random moments.
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"

using namespace bodro;

namespace {

#ifdef BODRO_SAVE_WRITER

constexpr std::size_t WRITER_MACHINES = 100;  // every point of the city
constexpr std::size_t WRITER_STAFF = 40;

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
    }

    void start(QProcess& child, const QStringList& extra = {}) {
        child.setProgram(QStringLiteral(BODRO_SAVE_WRITER));
        child.setArguments(QStringList{dir_.path()} + extra);
        child.start();
        ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    }

    // Reads the child's output until it has begun at least `saves` saves; false if it stopped.
    static bool wait_for_saves(QProcess& child, int saves, QByteArray& output) {
        while (output.count("saving ") < saves) {
            if (!child.waitForReadyRead(10000)) return false;
            output += child.readAllStandardOutput();
        }
        return true;
    }

    static QByteArray last_line(const QByteArray& output) { return output.trimmed().split('\n').last(); }

    QByteArray save_bytes() const {
        QFile file(dir_.filePath("save.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The save on disk loads and holds the whole large game; returns the number of the save it is
    // (the writer stores it in the coins), or 0 when it does not load.
    long long expect_whole_save(const std::string& context) {
        Services services;
        if (!services.save.load_game()) {
            ADD_FAILURE() << context << ": the save does not load";
            return 0;
        }
        EXPECT_EQ(services.game.machines.size(), WRITER_MACHINES) << context;
        EXPECT_EQ(services.game.employees.size(), WRITER_STAFF) << context;
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath("save.json.broken"))) << context;
        const long long number = services.game.coins;
        EXPECT_EQ(services.game.day, writer_day(number)) << context << ": parts of two games";
        return number;
    }

    static int writer_day(long long save_number) { return save_number % 2 == 1 ? 1001 : 2002; }

    // Number of the save a line "saving N" / "saved N" is about.
    static long long save_number(const QByteArray& line) { return line.mid(line.indexOf(' ') + 1).toLongLong(); }

    QTemporaryDir dir_;
};

TEST_F(SaveKill, KilledAtRandomMomentsTheOldOrTheNewGameRemains) {
    Rng rng(20240611);
    int inside_save = 0;
    long long on_disk = 0;  // the save the previous kill left
    for (int kill = 0; kill < 240; ++kill) {
        QProcess child;
        start(child);
        // The first run finishes one save before it dies, so that there is a file to check.
        QByteArray output;
        const int saves = static_cast<int>(rng.randint(kill == 0 ? 2 : 1, 4));
        const bool running = wait_for_saves(child, saves, output);
        // A save takes a few milliseconds: spin a random part of one so the kill lands anywhere in
        // it (serializing, writing the temporary file, renaming), not only at its start.
        const qint64 spin_ns = rng.randint(0, 5000) * 1000LL;
        QElapsedTimer clock;
        clock.start();
        while (clock.nsecsElapsed() < spin_ns) {
        }
        child.kill();  // SIGKILL: no handler, no flush, no clean-up
        child.waitForFinished(10000);
        output += child.readAllStandardOutput();
        ASSERT_TRUE(running) << "the writer stopped by itself: " << child.readAllStandardError().toStdString();

        const QByteArray line = last_line(output);
        const long long n = save_number(line);
        const std::string context = "kill " + std::to_string(kill) + " after " + line.toStdString();
        const long long loaded = expect_whole_save(context);
        if (line.startsWith("saving ")) {
            ++inside_save;
            // Killed inside save n: the one before it (this run's, or the previous run's file) or n.
            const long long old = n == 1 ? on_disk : n - 1;
            EXPECT_TRUE(loaded == old || loaded == n) << context << ": holds save " << loaded;
        } else {
            EXPECT_EQ(loaded, n) << context;
        }
        if (HasFailure()) return;
        on_disk = loaded;
    }
    RecordProperty("kills_inside_save_game", inside_save);
}

// A kill lands inside the short write itself only by luck; a file size limit crashes the writer
// at a chosen byte of the write instead, every time.
TEST_F(SaveKill, CrashAtAnyByteOfTheWriteKeepsThePreviousSave) {
    {
        QProcess first;
        start(first);
        QByteArray output;
        ASSERT_TRUE(wait_for_saves(first, 2, output));
        first.kill();
        first.waitForFinished(10000);
    }
    const QByteArray previous = save_bytes();
    ASSERT_GT(previous.size(), 50000);

    // The new text differs from the previous one by a few digits (coins, time), so the last
    // offsets keep a margin below its end: the write must not fit under the limit.
    const long long near_end = previous.size() - 100;
    Rng rng(7);
    std::vector<long long> offsets = {0, 1, 4096, previous.size() / 2, near_end};
    for (int i = 0; i < 8; ++i) offsets.push_back(rng.randint(2, near_end));

    for (long long offset : offsets) {
        const std::string context = "crash at byte " + std::to_string(offset);
        QProcess child;
        start(child, {QString::number(offset)});
        if (!child.waitForFinished(10000)) {
            child.kill();
            child.waitForFinished(10000);
            FAIL() << context << ": the writer did not crash";
        }
        const QByteArray output = child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << context;
        EXPECT_EQ(last_line(output), "saving 1") << context;

        EXPECT_TRUE(save_bytes() == previous) << context << ": the previous save changed";
        expect_whole_save(context);
    }
}

#else

TEST(SaveKill, NeedsTheWriterHelper) {
    GTEST_SKIP() << "bodro_save_writer is not built with these tests (tests/tools)";
}

#endif

}  // namespace
