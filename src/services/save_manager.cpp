#include "services/save_manager.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include <QFile>

#include "services/data_dir.h"
#include "services/data_lock.h"
#include "services/economy_manager.h"
#include "services/file_io.h"
#include "services/game_state.h"

namespace bodro {

namespace {

// Names tried for a set-aside save: save.json.broken, then .broken.1 up to this.
constexpr int MAX_SET_ASIDE_NUMBER = 9999;

void report_read_error(const QString& reason) {
    std::fprintf(stderr, "Не удалось открыть файл сохранения: %s\n", reason.toUtf8().constData());
}

void report_write_error(const QString& reason) {
    std::fprintf(stderr, "Не удалось сохранить файл сохранения: %s\n", reason.toUtf8().constData());
}

QString blocked_notice(const QString& path, const QString& why) {
    return QStringLiteral("Сохранение %1 %2. Пока так, игра не сохраняется.").arg(path, why);
}

// lstat: a dangling link at a name still takes the name.
bool name_taken(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

}  // namespace

SaveManager::SaveManager(GameState& game, EconomyManager& economy, QObject* parent)
    : QObject(parent), game_(game), economy_(economy) {
    writer_.setMaxThreadCount(1);
}

SaveManager::~SaveManager() { writer_.waitForDone(); }

QString SaveManager::save_path() const { return data_path("save.json"); }

// A write in flight makes the file (or reports why it could not).
bool SaveManager::has_save() const { return writes_in_flight_ > 0 || QFile::exists(save_path()); }

void SaveManager::delete_save() {
    finish_writes();
    // The file in the way is one this run must not touch: it is the player's to rescue.
    if (!write_refusal().isEmpty()) return;
    if (has_save()) QFile::remove(save_path());
}

QString SaveManager::take_set_aside_notice() { return std::exchange(set_aside_notice_, QString()); }

void SaveManager::block_writes(const QString& reason, const QString& notice) {
    if (writes_blocked()) return;
    blocked_reason_ = reason;
    set_aside_notice_ = notice;
}

QString SaveManager::write_refusal() {
    if (!writes_blocked() && lock_ && !lock_->keep()) {
        std::fprintf(stderr, "[SaveManager] %s is no longer this game's: %s\n", qPrintable(data_dir()),
                     qPrintable(lock_->error()));
        block_writes(lock_->error(), QStringLiteral("Игра больше не сохраняется: %1.").arg(lock_->error()));
    }
    return blocked_reason_;
}

std::string SaveManager::make_record() {
    if (!enabled_ || !game_.has_game()) return {};
    if (const QString refusal = write_refusal(); !refusal.isEmpty()) {
        report_write_error(refusal);
        emit save_failed(refusal);
        return {};
    }
    game_.last_ts = unix_now();
    // Texts loaded from an outside file may hold invalid UTF-8; replace it rather than throw.
    return game_.serialize().dump(1, '\t', false, Json::error_handler_t::replace);
}

namespace {

QString write_save(const QString& path, const std::string& text) {
    // A failure to create the directory shows in the write, with the system's reason.
    ensure_data_dir();
    return write_file_atomically(path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

void SaveManager::report_write(const QString& error) {
    if (!error.isEmpty()) {
        report_write_error(error);
        emit save_failed(error);
        return;
    }
    emit saved_successfully();
}

void SaveManager::save_game() {
    finish_writes();
    const std::string text = make_record();
    if (text.empty()) return;
    report_write(write_save(save_path(), text));
}

void SaveManager::save_game_later() {
    std::string text = make_record();
    if (text.empty()) return;
    ++writes_in_flight_;
    writer_.start([this, path = save_path(), text = std::move(text)] {
        const QString error = write_save(path, text);
        {
            std::lock_guard lock(written_mutex_);
            written_.push_back(error);
        }
        // The destructor waits for this job, so the object is alive; a notification that
        // finish_writes has sent already finds nothing left to send.
        QMetaObject::invokeMethod(this, &SaveManager::deliver_writes, Qt::QueuedConnection);
    });
}

void SaveManager::deliver_writes() {
    for (;;) {
        QString error;
        {
            std::lock_guard lock(written_mutex_);
            if (written_.empty()) return;
            error = written_.front();
            written_.pop_front();
        }
        --writes_in_flight_;
        report_write(error);
    }
}

void SaveManager::finish_writes() {
    if (writes_in_flight_ == 0) return;
    writer_.waitForDone();
    deliver_writes();
}

// A save we cannot use is kept under a name of its own before any later save can replace it, so
// the player's game can still be recovered by hand. Earlier set-aside saves are never replaced.
bool SaveManager::move_aside(const QString& base, QString& kept) {
    // A run that may not write the directory moves nothing in it either.
    if (!write_refusal().isEmpty()) return false;
    kept = base;
    for (int n = 1; name_taken(kept) && n <= MAX_SET_ASIDE_NUMBER; ++n) kept = base + "." + QString::number(n);
    return !name_taken(kept) &&
           ::rename(QFile::encodeName(save_path()).constData(), QFile::encodeName(kept).constData()) == 0;
}

void SaveManager::set_aside_damaged() {
    QString kept;
    if (move_aside(save_path() + ".broken", kept)) {
        std::fprintf(stderr, "[SaveManager] unreadable save kept as %s\n", kept.toUtf8().constData());
        set_aside_notice_ = QStringLiteral("Сохранение не удалось прочитать. Файл отложен: %1").arg(kept);
    } else {
        std::fprintf(stderr, "[SaveManager] unreadable save could not be moved aside; %s will not be written\n",
                     qPrintable(save_path()));
        save_in_place_ = true;
        block_writes(QStringLiteral("an unreadable save is in the way and could not be set aside"),
                     QStringLiteral("Сохранение не удалось прочитать и отложить: %1. Пока он на месте, игра "
                                    "не сохраняется.")
                         .arg(save_path()));
    }
    emit load_failed();
}

void SaveManager::set_aside_old(int version) {
    QString kept;
    if (move_aside(save_path() + ".v" + QString::number(version), kept)) {
        std::fprintf(stderr, "[SaveManager] save of the older version %d kept as %s\n", version, qPrintable(kept));
        set_aside_notice_ = QStringLiteral("Сохранение старой версии игры не читается. Файл отложен: %1").arg(kept);
    } else {
        std::fprintf(stderr, "[SaveManager] older save could not be moved aside; %s will not be written\n",
                     qPrintable(save_path()));
        save_in_place_ = true;
        block_writes(QStringLiteral("a save of an older version is in the way and could not be set aside"),
                     blocked_notice(save_path(), QStringLiteral("старой версии не удалось отложить")));
    }
}

std::optional<Json> SaveManager::read_record() {
    finish_writes();
    // A file that is already known to be in the way is not touched again.
    if (save_in_place_) return std::nullopt;
    const FileRead file = read_regular_file(save_path(), MAX_DATA_FILE_BYTES);
    if (file.status == FileRead::MISSING) return std::nullopt;
    if (file.status == FileRead::FAILED) {
        // The file may be fine (a permission, a passing I/O error): it stays, and so that no save
        // replaces it, this run plays in memory.
        report_read_error(file.error);
        save_in_place_ = true;
        block_writes(QStringLiteral("the save cannot be read: %1").arg(file.error),
                     blocked_notice(save_path(), QStringLiteral("не удалось открыть (%1)").arg(file.error)));
        emit load_failed();
        return std::nullopt;
    }
    if (file.status == FileRead::NOT_OURS) {
        report_read_error(file.error);
        set_aside_damaged();
        return std::nullopt;
    }
    Json record = JsonRead::parse(file.bytes.constData(), file.bytes.constData() + file.bytes.size());
    // A version that is there but no number is damage, not an older game: keep the file.
    const bool damaged = !record.is_object() || (record.contains("version") && !record["version"].is_number());
    if (damaged) {
        set_aside_damaged();
        return std::nullopt;
    }
    if (const int version = JsonRead::whole(record, "version", 1); version < SAVE_VERSION) {
        set_aside_old(version);
        return std::nullopt;
    }
    return record;
}

int SaveManager::probe_save() {
    const std::optional<Json> record = read_record();
    if (!record) return 0;
    return std::max(JsonRead::whole(*record, "day", 1), 1);
}

bool SaveManager::load_game() {
    const std::optional<Json> record = read_record();
    if (!record) return false;
    game_.deserialize(*record);
    economy_.apply_offline_progress();
    economy_.begin_day();
    return true;
}

}  // namespace bodro
