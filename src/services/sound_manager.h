#pragma once
#include <memory>

#include <QByteArray>
#include <QObject>

#include "services/platform.h"

namespace bodro {

class GameState;

// The two feedback cues, click and success: a synthesised tone and a short vibration,
// both silenced by GameState::sound_enabled (read at every call).
class SoundManager : public QObject {
    Q_OBJECT

public:
    static constexpr int SAMPLE_RATE = 22050;

    SoundManager(GameState& game, std::unique_ptr<AudioVoice> voice = nullptr,
                 std::unique_ptr<Vibrator> vibrator = nullptr, QObject* parent = nullptr);

    void click();
    void success();

    // 16-bit little-endian mono PCM of a tone with a linear fade-out.
    static QByteArray synthesise(double frequency, double duration, double volume);
    const QByteArray& click_buffer() const { return click_pcm_; }
    const QByteArray& success_buffer() const { return success_pcm_; }

signals:
    // Sent whenever a cue passes the sound gate ("click" or "success"); tests observe it.
    void cue_played(const QString& cue);

private:
    void play(const QByteArray& pcm, int vibration_ms, const QString& cue);

    GameState& game_;
    std::unique_ptr<AudioVoice> voice_;
    std::unique_ptr<Vibrator> vibrator_;
    QByteArray click_pcm_;
    QByteArray success_pcm_;
};

}  // namespace bodro
