#include <cmath>
#include <cstdio>

#include "services/data_dir.h"
#include "services/file_io.h"
#include "services/game_state.h"
#include "services/save_manager.h"

namespace bodro {

namespace {
const QString META_FILE = QStringLiteral("meta.json");

constexpr bool DEFAULT_DARK_THEME = true;
constexpr bool DEFAULT_SOUND_ENABLED = true;
constexpr double DEFAULT_UI_SCALE = 1.0;
constexpr double MIN_UI_SCALE = 0.5;
constexpr double MAX_UI_SCALE = 2.0;
constexpr bool DEFAULT_ONBOARDING_DONE = false;
constexpr bool DEFAULT_REDUCE_MOTION = false;
constexpr int DEFAULT_DIFFICULTY = 1;
}  // namespace

void GameState::apply_ui_scale() {
    if (ui_scale_hook) ui_scale_hook(ui_scale);
}

bool GameState::save_meta() {
    Json hints = Json::object();
    for (const std::string& id : hints_seen) hints[id] = true;
    const Json meta = {
        {"dark_theme", dark_theme},   {"sound_enabled", sound_enabled},     {"ui_scale", ui_scale},
        {"onboarding_done", onboarding_done}, {"difficulty", difficulty}, {"hints_seen", hints},
        {"reduce_motion", reduce_motion},
    };
    // The settings also live in the save file; a failed write keeps the previous meta.json whole.
    QString error = save_ ? save_->write_refusal() : QString();
    if (error.isEmpty()) {
        ensure_data_dir();
        const std::string text = meta.dump();
        error = write_file_atomically(data_path(META_FILE), QByteArray::fromStdString(text));
    }
    if (error.isEmpty()) return true;
    std::fprintf(stderr, "Не удалось сохранить настройки (%s): %s\n", META_FILE.toUtf8().constData(),
                 error.toUtf8().constData());
    emit settings_not_saved(error);
    return false;
}

void GameState::load_meta() {
    // Anything but a small regular file (a FIFO would block the start-up) gives the defaults and is
    // left in place.
    const FileRead file = read_regular_file(data_path(META_FILE), MAX_DATA_FILE_BYTES);
    first_start = file.status == FileRead::MISSING;
    if (file.status != FileRead::OK) return;
    const QByteArray& bytes = file.bytes;
    const Json meta = JsonRead::parse(bytes.constData(), bytes.constData() + bytes.size());
    if (meta.is_discarded() || !meta.is_object()) return;

    dark_theme = JsonRead::flag(meta, "dark_theme", DEFAULT_DARK_THEME);
    sound_enabled = JsonRead::flag(meta, "sound_enabled", DEFAULT_SOUND_ENABLED);
    onboarding_done = JsonRead::flag(meta, "onboarding_done", DEFAULT_ONBOARDING_DONE);
    difficulty = JsonRead::whole(meta, "difficulty", DEFAULT_DIFFICULTY);
    reduce_motion = JsonRead::flag(meta, "reduce_motion", DEFAULT_REDUCE_MOTION);
    // A stored scale the settings screen does not offer is kept while it is usable, in the range a
    // save file allows; zero or a negative one would make the interface vanish, a huge one would
    // blow every size past what the window can draw, so those fall back to the default.
    const double scale = JsonRead::real(meta, "ui_scale", DEFAULT_UI_SCALE);
    ui_scale = scale >= MIN_UI_SCALE && scale <= MAX_UI_SCALE ? scale : DEFAULT_UI_SCALE;

    hints_seen.clear();
    for (const auto& [id, seen] : JsonRead::object(meta, "hints_seen").items())
        if (seen.is_boolean() && seen.get<bool>()) hints_seen.insert(id);

    apply_ui_scale();
}

void GameState::mark_hint(const std::string& id) {
    if (!hints_seen.insert(id).second) return;
    save_meta();
}

}  // namespace bodro
