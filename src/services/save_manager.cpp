#include "services/save_manager.h"

#include <cstdio>

#include <QFile>
#include <QSaveFile>

#include "services/data_dir.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

namespace {

constexpr int SAVE_VERSION = 3;

void report_open_error(const QString& reason) {
    std::fprintf(stderr, "Не удалось открыть файл сохранения: %s\n", reason.toUtf8().constData());
}

// A save we cannot read is kept under another name before any later save can replace it,
// so the player's game can still be recovered by hand.
void move_aside_broken(const QString& path) {
    const QString broken = path + ".broken";
    QFile::remove(broken);
    if (QFile::rename(path, broken)) {
        std::fprintf(stderr, "[SaveManager] unreadable save kept as %s\n", broken.toUtf8().constData());
    } else {
        std::fprintf(stderr, "[SaveManager] unreadable save could not be moved to %s\n",
                     broken.toUtf8().constData());
    }
}

}  // namespace

SaveManager::SaveManager(GameState& game, EconomyManager& economy, QObject* parent)
    : QObject(parent), game_(game), economy_(economy) {}

QString SaveManager::save_path() const { return data_path("save.json"); }

bool SaveManager::has_save() const { return QFile::exists(save_path()); }

void SaveManager::delete_save() {
    if (has_save()) QFile::remove(save_path());
}

void SaveManager::save_game() {
    if (!enabled_ || !game_.has_game()) return;

    game_.last_ts = unix_now();
    // Texts loaded from an outside file may hold invalid UTF-8; replace it rather than throw.
    const std::string text = game_.serialize().dump(1, '\t', false, Json::error_handler_t::replace);

    // QSaveFile writes a temporary file and renames it over save.json on commit, so a crash or a
    // full disk mid-write leaves the previous save untouched.
    ensure_data_dir();
    QSaveFile file(save_path());
    if (!file.open(QIODevice::WriteOnly)) {
        report_open_error(file.errorString());
        return;
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        report_open_error(file.errorString());
        file.cancelWriting();
        return;
    }
    if (!file.commit()) {
        report_open_error(file.errorString());
        return;
    }
    emit saved_successfully();
}

bool SaveManager::load_game() {
    if (!has_save()) return false;

    QFile file(save_path());
    if (!file.open(QIODevice::ReadOnly)) {
        move_aside_broken(save_path());
        emit load_failed();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const Json record = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!record.is_object()) {
        move_aside_broken(save_path());
        emit load_failed();
        return false;
    }
    // A version that is there but no number is damage, not an older game: keep the file.
    const auto version = record.find("version");
    if (version != record.end() && !version->is_number()) {
        move_aside_broken(save_path());
        emit load_failed();
        return false;
    }
    if (JsonRead::whole(record, "version", 1) < SAVE_VERSION) {
        delete_save();
        return false;
    }

    game_.deserialize(record);
    economy_.apply_offline_progress();
    economy_.begin_day();
    return true;
}

}  // namespace bodro
