#pragma once
// The one entry point of the audio module (bodropolis-audio), the only part of the game that links
// Qt Multimedia. The game loads it on its audio thread when the voice is first made, so neither
// the library nor the sound server is on the way to the first frame.

class QIODevice;

namespace bodro {

// An open output stream, used and deleted on the thread that opened it.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Stops pulling and lets the sound server idle the device; what was read stays queued.
    virtual void suspend() = 0;
    // Pulls again, from where it stopped.
    virtual void resume() = 0;
};

// Opens the system's default output for 16-bit mono PCM at `sample_rate` and starts it pulling from
// `feed`, on the calling thread. Returns the stream, or nullptr when there is no usable device.
// `on_failure(context)` is called, on that thread, if the stream fails later.
using OpenAudioOutput = AudioStream* (*)(QIODevice* feed, int sample_rate, void (*on_failure)(void*), void* context);

inline constexpr const char* OPEN_AUDIO_OUTPUT = "bodro_open_audio_output";

}  // namespace bodro
