#pragma once
#include <cstdint>
#include <vector>

#include <QByteArray>

namespace bodro {

// One tone found in a recording: a run of sound between stretches of silence.
struct Tone {
    long long start = 0;    // first non-zero sample
    long long length = 0;   // samples from the first to the last non-zero one
    double frequency = 0;   // Hz, from the rising zero crossings
    int peak = 0;           // largest absolute sample
    // Largest difference from the reference waveform, laid on it from its first non-zero sample.
    int deviation = 0;
};

std::vector<std::int16_t> samples_of(const QByteArray& pcm);

// Splits a recording at every silence of at least min_gap zero samples.
std::vector<Tone> find_tones(const std::vector<std::int16_t>& recording, int min_gap);

// Measures a tone of the recording, or a whole reference buffer (start 0, the whole of it).
Tone measure(const std::vector<std::int16_t>& samples, long long start, long long length);
void compare_with(Tone& tone, const std::vector<std::int16_t>& recording, const std::vector<std::int16_t>& reference);

}  // namespace bodro
