// A full or failing disk must never cost the player a file: child processes write save.json and
// meta.json (and the simulator its save and table) while a preloaded library makes write, fsync or
// rename fail for one file at a chosen byte. Every failure is reported with the system's reason,
// nothing claims success, and the previous file stays byte for byte.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/json_read.h"

using namespace std::string_literals;

namespace {

constexpr long long MAX_FILE_BYTES = 16LL * 1024 * 1024;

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
        {"save.json", "save: ok", "save: failed", "Не удалось сохранить файл сохранения: "},
        {"meta.json", "meta: ok", "meta: failed", "Не удалось сохранить настройки (meta.json): "},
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
                EXPECT_NE(r.err.find(target.report + fault.op + ": " + std::strerror(fault.error)), std::string::npos)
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
    EXPECT_NE(r.err.find("Не удалось сохранить файл сохранения: "), std::string::npos) << r.err;
    EXPECT_TRUE(bytes("save.json") == unreadable);
    EXPECT_EQ(strays(), QStringList());

    // Once the move works, the file is set aside under its own name and the new game is saved.
    const ChildRun later = run(BODRO_SAVE_ONCE, {dir_.path(), "2", "load"});
    EXPECT_EQ(later.code, 0) << later.err;
    EXPECT_NE(later.out.find("notice: Сохранение не удалось прочитать. Файл отложен: "), std::string::npos);
    EXPECT_TRUE(bytes("save.json.broken") == unreadable);
}

// A save the system will not open for now (here: no permission) is no damaged save: it stays where
// it is, the run says why and plays in memory, and nothing replaces it. Permissions do not bind
// root, so as root the loading run is made as the user "nobody".
TEST_F(WriteFaults, SaveThatCannotBeOpenedForNowStaysAndIsNeverOverwritten) {
    ASSERT_EQ(save_once(7, "small").code, 0);
    const QByteArray before = bytes("save.json");
    const QByteArray save = QFile::encodeName(dir_.filePath("save.json"));
    QString program = BODRO_SAVE_ONCE;
    QStringList args{dir_.path(), "2", "load"};
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "run as root without setpriv to drop privileges";
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
            ASSERT_EQ(::chown(QFile::encodeName(dir_.filePath(name)).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), 65534, 65534), 0);
        args.prepend(program);
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
        program = setpriv;
    }
    ASSERT_EQ(::chmod(save.constData(), 0), 0);

    const ChildRun r = run(program, args);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Не удалось открыть файл сохранения: Permission denied"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("notice: Сохранение " + save.toStdString() + " не удалось открыть (Permission denied)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("save: failed"), std::string::npos) << r.out;
    struct stat info {};
    ASSERT_EQ(::stat(save.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u) << "left as it was";
    ::chmod(save.constData(), 0644);
    EXPECT_TRUE(bytes("save.json") == before);
    EXPECT_EQ(strays(), QStringList());
}

// Files under the size limit that would cost the reader far more than their size (deep nesting,
// huge lists, a hundred thousand staff) are refused before they are built: the process that
// loads them stays within about 100 MB, and the file is kept aside for the player.
TEST_F(WriteFaults, HostileFilesUnderTheSizeLimitStayWithinTheMemoryBound) {
    const long long size = MAX_FILE_BYTES - 1024;
    auto repeat = [size](const std::string& open, const std::string& item, const std::string& close) {
        std::string text = open;
        while (static_cast<long long>(text.size() + item.size() + close.size()) < size) text += item;
        if (text.back() == ',') text.pop_back();
        return text + close;
    };
    std::string staff = "{\"version\": 3, \"day\": 5, \"employees\": [";
    for (int i = 0; i < 100000; ++i)
        staff += "{\"id\":\"e" + std::to_string(i) + "\",\"name\":\"Ира\",\"role\":0,\"skill\":1},";
    staff.back() = ']';
    staff += "}";
    // The most the limits let through: lists of full objects with long keys, up to the total.
    std::string widest = "{\"version\": 3, \"day\": 5, \"x\": [";
    const std::string key(48, 'k');
    for (std::size_t values = 4; values + bodro::JsonRead::MAX_ITEMS + 1 < bodro::JsonRead::MAX_VALUES;) {
        widest += "{";
        for (std::size_t i = 0; i < bodro::JsonRead::MAX_ITEMS; ++i) widest += "\"" + key + std::to_string(i) + "\":0,";
        widest.back() = '}';
        widest += ",";
        values += bodro::JsonRead::MAX_ITEMS + 1;
    }
    widest.back() = ']';
    widest += "}";
    const struct {
        const char* name;
        const char* file;
        std::string text;
        bool set_aside = true;
    } cases[] = {
        {"nested lists", "save.json", std::string(size / 2, '[') + std::string(size / 2, ']')},
        {"nested lists", "meta.json", std::string(size / 2, '[') + std::string(size / 2, ']')},
        {"flat list", "save.json", repeat("{\"version\": 3, \"x\": [", "0,", "]}")},
        {"many keys", "meta.json", [size] {
             std::string text = "{";
             for (long long i = 0; static_cast<long long>(text.size()) < size - 32; ++i)
                 text += "\"" + std::to_string(i) + "\":0,";
             text.back() = '}';
             return text;
         }()},
        {"100000 staff", "save.json", staff},
        {"the widest file the limits allow", "save.json", widest, false},
    };
    const ChildRun baseline = run(BODRO_SAVE_ONCE, {dir_.path(), "2", "load"});
    const long long base_kb = std::stoll(baseline.out.substr(baseline.out.find("peak_kb: ") + 9));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.file);
        ASSERT_LT(static_cast<long long>(c.text.size()), MAX_FILE_BYTES);
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        QFile file(dir_.filePath(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text.data(), static_cast<qint64>(c.text.size()));
        file.close();

        const ChildRun r = run(BODRO_SAVE_ONCE, {dir_.path(), "2", "load"});
        ASSERT_NE(r.out.find("peak_kb: "), std::string::npos) << r.out << r.err;
        const long long peak_kb = std::stoll(r.out.substr(r.out.find("peak_kb: ") + 9));
        std::printf("[ memory   ] %s as %s: peak %lld MB (an ordinary load %lld MB)\n", c.name, c.file,
                    peak_kb / 1024, base_kb / 1024);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(peak_kb - base_kb, 100 * 1024);
#endif
        if (!c.set_aside) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_FALSE(QFile::exists(dir_.filePath("save.json.broken")));
        } else if (std::string(c.file) == "save.json") {
            EXPECT_NE(r.out.find("notice: Сохранение не удалось прочитать. Файл отложен"), std::string::npos) << r.out;
            EXPECT_EQ(bytes("save.json.broken").size(), static_cast<qsizetype>(c.text.size()));
        } else {
            EXPECT_EQ(r.code, 0) << r.err;
        }
    }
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
