// A full or failing disk must never cost the player a file: child processes write save.json and
// meta.json (and the simulator its save and table) while a preloaded library makes write, fsync or
// rename fail for one file at a chosen byte. Every failure is reported with the system's reason,
// nothing claims success, and the previous file stays byte for byte.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

#if defined(BODRO_SAVE_ONCE) && defined(BODRO_FAULT_SHIM)

struct Fault {
    std::string op;  // write, fsync or rename
    long long at;    // for write: bytes that reach the disk before it is full
    int error;
};

struct ChildRun {
    int code = -1;
    std::string out, err;
};

class WriteFaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    static ChildRun run(const QString& program, const QStringList& args, const QString& file = {}, const Fault* fault = nullptr) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C");  // the system's reasons in English
        if (fault) {
            env.insert("LD_PRELOAD", BODRO_FAULT_SHIM);
            env.insert("ASAN_OPTIONS", "verify_asan_link_order=0:" + env.value("ASAN_OPTIONS"));
            env.insert("BODRO_FAULT_FILE", file);
            env.insert("BODRO_FAULT_OP", QString::fromStdString(fault->op));
            env.insert("BODRO_FAULT_AT", QString::number(fault->at));
            env.insert("BODRO_FAULT_ERRNO", QString::number(fault->error));
        }
        child.setProcessEnvironment(env);
        child.start(program, args);
        ChildRun result;
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            return result;
        }
        result.code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        result.out = child.readAllStandardOutput().toStdString();
        result.err = child.readAllStandardError().toStdString();
        return result;
    }

    ChildRun save_once(int day, const char* size, const QString& file = {}, const Fault* fault = nullptr) {
        return run(BODRO_SAVE_ONCE, {dir_.path(), QString::number(day), size}, file, fault);
    }

    QByteArray bytes(const QString& name) const {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Names in the data directory other than the files themselves: a temporary left behind.
    QStringList strays() const {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        names.removeAll("save.json");
        names.removeAll("meta.json");
        return names;
    }

    QTemporaryDir dir_;
};

// The failing offsets for a file of `size` bytes: at the start, inside the first page, at the
// end of a 4 KB and a 16 KB buffer where the file reaches them, and just short of the end (the
// save's time stamp makes its length vary by a few bytes between runs).
std::vector<long long> offsets_for(long long size) {
    std::vector<long long> out{0, 1};
    for (long long at : {4096LL, 16384LL, 65536LL})
        if (at < size) out.push_back(at);
    out.push_back(size - 32);
    return out;
}

TEST_F(WriteFaults, EveryFailedWriteKeepsThePreviousFileAndSaysWhy) {
    struct Target {
        const char* file;
        const char* ok_line;      // what the helper prints for a write that worked
        const char* failed_line;  // ... and for one that failed
        const char* report;       // the start of the error line on stderr
    };
    const Target targets[] = {
        {"save.json", "save: ok", "save: failed", "Не удалось открыть файл сохранения: "},
        {"meta.json", "meta: ok", "meta: failed", "cannot write meta.json: "},
    };
    int tried = 0;
    for (const Target& target : targets) {
        for (const char* size : {"small", "large"}) {
            QDir(dir_.path()).removeRecursively();
            QDir().mkpath(dir_.path());
            ASSERT_EQ(save_once(7, size).code, 0);
            const QByteArray before = bytes(target.file);
            const long long length = before.size();
            // Both sides of Qt's 16 KB write buffer.
            if (std::strcmp(size, "small") == 0) {
                EXPECT_LT(length, 16384) << target.file;
            } else {
                EXPECT_GT(length, 2 * 16384) << target.file;
            }

            std::vector<Fault> faults;
            for (int error : {ENOSPC, EIO}) {
                for (long long at : offsets_for(length)) faults.push_back({"write", at, error});
                faults.push_back({"fsync", 0, error});
                faults.push_back({"rename", 0, error});
            }
            for (const Fault& fault : faults) {
                SCOPED_TRACE(std::string(target.file) + " " + size + " (" + std::to_string(length) + " bytes), " +
                             fault.op + " at " + std::to_string(fault.at) + ", " + std::strerror(fault.error));
                const ChildRun r = save_once(8, size, target.file, &fault);
                ++tried;
                EXPECT_EQ(r.code, 1) << r.out << r.err;
                EXPECT_NE(r.err.find("[fault] "), std::string::npos) << "the fault was never met: " << r.err;
                EXPECT_NE(r.err.find(target.report + std::string(std::strerror(fault.error))), std::string::npos)
                    << r.err;
                EXPECT_NE(r.out.find(target.failed_line), std::string::npos) << r.out;
                EXPECT_TRUE(bytes(target.file) == before) << "the previous file changed";
                EXPECT_EQ(strays(), QStringList()) << "a temporary file was left behind";
            }
            // Without a fault the same run replaces the file.
            const ChildRun good = save_once(8, size);
            EXPECT_EQ(good.code, 0) << good.err;
            EXPECT_NE(good.out.find(target.ok_line), std::string::npos);
            EXPECT_FALSE(bytes(target.file) == before);
        }
    }
    std::printf("[ faults   ] %d failing writes tried\n", tried);
}

// A save that cannot be read nor moved aside (the move fails with EIO) stays where it is: this run
// plays in memory and every save says it failed, so the file is still there for the player.
TEST_F(WriteFaults, UnreadableSaveThatCannotBeMovedIsNeverOverwritten) {
    const QByteArray unreadable = "{\"version\": 3, \"day\": 300, \"money\": 12";
    QFile file(dir_.filePath("save.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unreadable);
    file.close();

    const Fault stuck{"rename", 0, EIO};
    const ChildRun r = run(BODRO_SAVE_ONCE, {dir_.path(), "2", "load"}, "save.json.broken", &stuck);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("[fault] rename"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("notice: Сохранение не удалось прочитать и отложить: " + dir_.filePath("save.json").toStdString()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("save: failed"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Не удалось открыть файл сохранения: "), std::string::npos) << r.err;
    EXPECT_TRUE(bytes("save.json") == unreadable);
    EXPECT_EQ(strays(), QStringList());

    // Once the move works, the file is set aside under its own name and the new game is saved.
    const ChildRun later = run(BODRO_SAVE_ONCE, {dir_.path(), "2", "load"});
    EXPECT_EQ(later.code, 0) << later.err;
    EXPECT_NE(later.out.find("notice: Сохранение не удалось прочитать. Файл отложен: "), std::string::npos);
    EXPECT_TRUE(bytes("save.json.broken") == unreadable);
}

#ifdef BODRO_SIM
// The simulator stops at a save it cannot make, says why and exits 1; a table it cannot write
// leaves the older table as it was.
TEST_F(WriteFaults, SimulatorExitsOneWithTheReason) {
    const QString sim = BODRO_SIM;
    const QString csv = dir_.filePath("days.csv");
    const QStringList args{"run", "--data-dir", dir_.path(), "--days", "2", "--csv", csv};
    ASSERT_EQ(run(sim, args).code, 0);
    const QByteArray save_before = bytes("save.json");
    const QByteArray csv_before = bytes("days.csv");
    ASSERT_FALSE(csv_before.isEmpty());

    const Fault full{"write", 100, ENOSPC};
    const ChildRun save_fails = run(sim, args, "save.json", &full);
    EXPECT_EQ(save_fails.code, 1);
    EXPECT_NE(save_fails.err.find("cannot save the game"), std::string::npos) << save_fails.err;
    EXPECT_NE(save_fails.err.find("No space left on device"), std::string::npos) << save_fails.err;
    EXPECT_TRUE(bytes("save.json") == save_before);

    const Fault broken_disk{"fsync", 0, EIO};
    const ChildRun csv_fails = run(sim, args, "days.csv", &broken_disk);
    EXPECT_EQ(csv_fails.code, 1);
    EXPECT_NE(csv_fails.err.find("cannot write the CSV file"), std::string::npos) << csv_fails.err;
    EXPECT_NE(csv_fails.err.find("Input/output error"), std::string::npos) << csv_fails.err;
    EXPECT_TRUE(bytes("days.csv") == csv_before);
}
#endif

#endif

}  // namespace
