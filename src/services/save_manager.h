#pragma once
#include <deque>
#include <mutex>
#include <optional>

#include <QObject>
#include <QString>
#include <QThreadPool>

#include "core/json_read.h"

namespace bodro {

class GameState;
class EconomyManager;
class DataLock;

// Writes and reads the one saved game, save.json in the per-user data directory.
class SaveManager : public QObject {
    Q_OBJECT

public:
    // The record's layout; an older one is not read but kept as save.json.v<version>.
    static constexpr int SAVE_VERSION = 3;

    SaveManager(GameState& game, EconomyManager& economy, QObject* parent = nullptr);

    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;
    // Waits for a write still in flight.
    ~SaveManager() override;

    // Does nothing while no game is in memory, so the start-up state never replaces a save.
    // Otherwise sends saved_successfully or save_failed.
    void save_game();
    // The same save for a frame that cannot wait for the disk (the day end): the record is made
    // now, the checked write runs on a worker thread, and saved_successfully or save_failed
    // follows on this object's thread once it is done. Every other use of the file waits for it.
    void save_game_later();
    // Waits for the writes in flight and sends their notifications now, in order.
    void finish_writes();
    // While disabled, save_game writes nothing: the screenshot run plays a prepared game that must
    // never replace the player's own save.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    bool load_game();
    bool has_save() const;
    // Reads the save without loading it: the day it was saved on, or 0 when there is none or it
    // cannot be read (then it is set aside, as load_game does).
    int probe_save();
    void delete_save();
    QString save_path() const;

    // Once after a save was set aside, or found in the way of this run's saves: what the player
    // should be told.
    QString take_set_aside_notice();

    // The data directory's lock this run holds: every write first makes sure it is still held
    // (the directory may be deleted while the game runs, and another game started there).
    void guard_with(DataLock* lock) { lock_ = lock; }
    // From now on this run plays in memory: neither save.json nor meta.json is written, and every
    // save reports `reason`. The player is told `notice` (take_set_aside_notice).
    void block_writes(const QString& reason, const QString& notice);
    // Empty while this run may write the data directory; otherwise why not.
    QString write_refusal();
    bool writes_blocked() const { return !blocked_reason_.isEmpty(); }

signals:
    void saved_successfully();
    void save_failed(const QString& reason);
    void load_failed();

private:
    // The save's record, or nothing when there is no save or it is unreadable (then set aside).
    std::optional<Json> read_record();
    // Moves the save to the first free name of `base`, `base`.1, ...; false when that fails.
    bool move_aside(const QString& base, QString& kept);
    void set_aside_damaged();
    void set_aside_old(int version);
    // The record to write, or an empty text when nothing is to be written (then already reported).
    std::string make_record();
    void report_write(const QString& error);
    void deliver_writes();

    GameState& game_;
    EconomyManager& economy_;
    bool enabled_ = true;
    DataLock* lock_ = nullptr;
    QString blocked_reason_;
    bool save_in_place_ = false;  // an unusable save this run leaves where it is and never reads again
    QString set_aside_notice_;

    QThreadPool writer_;  // one thread: writes land in the order they were asked for
    std::mutex written_mutex_;
    std::deque<QString> written_;  // each finished write's error, empty for success
    int writes_in_flight_ = 0;     // on this object's thread: asked for and not yet reported
};

}  // namespace bodro
