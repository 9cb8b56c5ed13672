#pragma once
#include <QString>

namespace bodro {

// One game per data directory: two would play over one save.json, and each day end would overwrite
// the other's game. The holder keeps bodropolis.lock in the directory locked (flock), so the lock
// goes with the process: a game that was killed leaves a file that the next start locks again.
// The file is opened without following a link and must be a regular file, so nothing else at the
// name is ever written to.
class DataLock {
public:
    static constexpr const char* FILE_NAME = "bodropolis.lock";
    enum class State {
        HELD,   // this process holds the directory
        BUSY,   // another process holds it
        FAILED  // the lock cannot be taken (see error()): the directory must not be played over
    };

    explicit DataLock(QString dir);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // Takes the lock; once held, the temporaries an interrupted write left behind are removed.
    State take();
    // Whether this process still holds the directory. When the lock file was removed or replaced
    // (the directory deleted while the game runs), the lock is taken afresh at the name, unless
    // another process has taken it meanwhile: then false, and error() says so.
    bool keep();
    // True when the last keep() had to take the lock afresh.
    bool taken_afresh() const { return taken_afresh_; }
    bool held() const { return fd_ >= 0; }
    QString error() const { return error_; }
    QString path() const;

private:
    State open_and_lock();
    void release();

    QString dir_;
    int fd_ = -1;
    QString error_;
    bool taken_afresh_ = false;
};

}  // namespace bodro
