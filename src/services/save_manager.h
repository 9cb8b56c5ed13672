#pragma once
#include <QObject>
#include <QString>

namespace bodro {

class GameState;
class EconomyManager;

// Writes and reads the one saved game, save.json in the per-user data directory.
class SaveManager : public QObject {
    Q_OBJECT

public:
    SaveManager(GameState& game, EconomyManager& economy, QObject* parent = nullptr);

    // Does nothing while no game is in memory, so the start-up state never replaces a save.
    void save_game();
    // While disabled, save_game writes nothing: the screenshot run plays a prepared game that must
    // never replace the player's own save.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    bool load_game();
    bool has_save() const;
    void delete_save();
    QString save_path() const;

signals:
    void saved_successfully();
    void load_failed();

private:
    GameState& game_;
    EconomyManager& economy_;
    bool enabled_ = true;
};

}  // namespace bodro
