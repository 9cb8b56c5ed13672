#include "services/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "services/game_state.h"

namespace bodro {

namespace {

// The two cues: frequency (Hz), duration (s), volume factor, vibration (ms).
constexpr double CLICK_FREQUENCY = 880.0;
constexpr double CLICK_DURATION = 0.05;
constexpr double CLICK_VOLUME = 0.5;
constexpr int CLICK_VIBRATION_MS = 12;

constexpr double SUCCESS_FREQUENCY = 520.0;
constexpr double SUCCESS_DURATION = 0.16;
constexpr double SUCCESS_VOLUME = 0.6;
constexpr int SUCCESS_VIBRATION_MS = 35;

constexpr double FULL_SCALE = 32000.0;

}  // namespace

SoundManager::SoundManager(GameState& game, std::unique_ptr<AudioVoice> voice,
                           std::unique_ptr<Vibrator> vibrator, QObject* parent)
    : QObject(parent),
      game_(game),
      voice_(voice ? std::move(voice) : std::make_unique<NullAudioVoice>()),
      vibrator_(vibrator ? std::move(vibrator) : std::make_unique<NullVibrator>()),
      click_pcm_(synthesise(CLICK_FREQUENCY, CLICK_DURATION, CLICK_VOLUME)),
      success_pcm_(synthesise(SUCCESS_FREQUENCY, SUCCESS_DURATION, SUCCESS_VOLUME)) {}

QByteArray SoundManager::synthesise(double frequency, double duration, double volume) {
    const double rate = SAMPLE_RATE;
    // Truncated: 0.05 s is 1102 samples, not 1103.
    const int n = static_cast<int>(rate * duration);
    QByteArray pcm(2 * static_cast<qsizetype>(std::max(n, 0)), '\0');
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double envelope = 1.0 - static_cast<double>(i) / n;
        const double value =
            std::sin(2.0 * std::numbers::pi * frequency * t) * envelope * volume * FULL_SCALE;
        const auto sample = static_cast<std::int16_t>(static_cast<int>(value));  // toward zero
        pcm[2 * i] = static_cast<char>(sample & 0xFF);
        pcm[2 * i + 1] = static_cast<char>((sample >> 8) & 0xFF);
    }
    return pcm;
}

void SoundManager::click() { play(click_pcm_, CLICK_VIBRATION_MS, QStringLiteral("click")); }

void SoundManager::success() { play(success_pcm_, SUCCESS_VIBRATION_MS, QStringLiteral("success")); }

void SoundManager::play(const QByteArray& pcm, int vibration_ms, const QString& cue) {
    // Read afresh each time: the settings screen may have switched it a moment ago.
    if (!game_.sound_enabled) return;
    // The voice plays one buffer at a time, so this cuts short whatever was playing.
    voice_->play(pcm);
    vibrator_->vibrate(vibration_ms);
    emit cue_played(cue);
}

}  // namespace bodro
