#pragma once
#include <QByteArray>

namespace bodro {

// One playback voice for raw 16-bit mono PCM at 22050 Hz; starting a buffer stops the previous one.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void play(const QByteArray& pcm) = 0;
};

// A handheld vibrator.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(int milliseconds) = 0;
};

// Silent stand-ins for machines without the device (the simulator, tests, desktops).
class NullAudioVoice : public AudioVoice {
public:
    void play(const QByteArray&) override {}
};
class NullVibrator : public Vibrator {
public:
    void vibrate(int) override {}
};

}  // namespace bodro
