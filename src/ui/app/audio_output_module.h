#pragma once
// The one entry point of the audio module (bodropolis-audio), the only part of the game that links
// Qt Multimedia. The game loads it on its audio thread when the voice is first made, so neither
// the library nor the sound server is on the way to the first frame.

class QIODevice;
class QObject;

namespace bodro {

// Opens the system's default output for 16-bit mono PCM at `sample_rate` and starts it pulling from
// `feed`, on the calling thread. Returns the object that owns the output (delete it on that thread),
// or nullptr when there is no usable device. `on_failure(context)` is called, on that thread, if the
// output fails later.
using OpenAudioOutput = QObject* (*)(QIODevice* feed, int sample_rate, void (*on_failure)(void*), void* context);

inline constexpr const char* OPEN_AUDIO_OUTPUT = "bodro_open_audio_output";

}  // namespace bodro
