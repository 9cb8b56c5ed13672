// The data directory's lock: one holder at a time, never written through whatever else stands at
// its name, taken afresh when the directory is deleted under a running game, and the temporaries
// of an interrupted write removed once it is held.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "services/data_lock.h"

namespace bodro {
namespace {

class DataLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.isValid()); }

    QString dir() const { return scratch_.filePath("data"); }
    QString at(const QString& name) const { return QDir(dir()).filePath(name); }
    static void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir scratch_;
};

TEST_F(DataLockTest, OneHolderAtATimeAndTheNextOnceItIsGone) {
    auto first = std::make_unique<DataLock>(dir());
    ASSERT_EQ(first->take(), DataLock::State::HELD);
    DataLock second(dir());
    EXPECT_EQ(second.take(), DataLock::State::BUSY);
    first.reset();
    EXPECT_EQ(second.take(), DataLock::State::HELD);
    EXPECT_EQ(read(second.path()), QByteArray::number(static_cast<qint64>(::getpid())) + "\n");
}

// Anything but a regular file at the lock's name is refused and left as it was: a link is never
// followed (a start once wrote its pid into the file a link pointed at).
TEST_F(DataLockTest, WhatIsNoLockFileIsRefusedAndLeftAlone) {
    const QString victim = scratch_.filePath("victim.txt");
    const QString lock = at(DataLock::FILE_NAME);
    int socket_fd = -1;
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"directory", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }},
        {"dangling link", [&] { ASSERT_TRUE(QFile::link(scratch_.filePath("nowhere"), lock)); }},
        {"link to a victim", [&] { ASSERT_TRUE(QFile::link(victim, lock)); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0); }},
        {"socket",
         [&] {
             socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray path = QFile::encodeName(lock);
             ASSERT_LT(path.size(), static_cast<int>(sizeof address.sun_path));
             std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
             ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir()));
        put(victim, "the victim's own text");
        c.make();
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);

        DataLock taker(dir());
        EXPECT_EQ(taker.take(), DataLock::State::FAILED);
        EXPECT_FALSE(taker.error().isEmpty());
        EXPECT_FALSE(taker.held());
        EXPECT_EQ(read(victim), "the victim's own text");
        EXPECT_FALSE(QFile::exists(scratch_.filePath("nowhere"))) << "a dangling link's target was created";
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (socket_fd >= 0) ::close(socket_fd);
        socket_fd = -1;
    }
}

// The directory deleted while a game runs: the game takes the lock again at once, unless another
// game took the new directory first; then this one must stop writing there.
TEST_F(DataLockTest, DeletedDirectoryIsTakenAfreshUnlessAnotherGameGotThere) {
    DataLock running(dir());
    ASSERT_EQ(running.take(), DataLock::State::HELD);
    EXPECT_TRUE(running.keep());
    EXPECT_FALSE(running.taken_afresh());

    ASSERT_TRUE(QDir(dir()).removeRecursively());
    EXPECT_TRUE(running.keep());
    EXPECT_TRUE(running.taken_afresh());
    EXPECT_TRUE(QFile::exists(running.path()));
    DataLock late(dir());
    EXPECT_EQ(late.take(), DataLock::State::BUSY) << "the running game holds the new directory";

    ASSERT_TRUE(QDir(dir()).removeRecursively());
    ASSERT_EQ(late.take(), DataLock::State::HELD);
    EXPECT_FALSE(running.keep());
    EXPECT_FALSE(running.error().isEmpty());
    EXPECT_FALSE(running.keep()) << "lost for good";
}

// Once held, what an interrupted write left is removed; nothing else is touched.
TEST_F(DataLockTest, StaleTemporariesOfTheGameGoOnceTheLockIsHeld) {
    ASSERT_TRUE(QDir().mkpath(dir()));
    const QString victim = scratch_.filePath("victim.txt");
    put(victim, "the victim's own text");
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"save.json.tmp-Ab3dE9", true},  {"meta.json.tmp-000000", true}, {"save.json.tmp-short", false},
        {"save.json.tmp-toolong1", false}, {"other.json.tmp-Ab3dE9", false}, {"save.json", false},
        {"save.json.broken", false},
    };
    for (const auto& f : files) put(at(f.name), "x");
    ASSERT_TRUE(QFile::link(victim, at("save.json.tmp-LiNk12")));

    DataLock lock(dir());
    ASSERT_EQ(lock.take(), DataLock::State::HELD);
    for (const auto& f : files) EXPECT_EQ(QFile::exists(at(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(QFileInfo(at("save.json.tmp-LiNk12")).isSymLink()) << "a link of that name is not ours";
    EXPECT_EQ(read(victim), "the victim's own text");
}

}  // namespace
}  // namespace bodro
