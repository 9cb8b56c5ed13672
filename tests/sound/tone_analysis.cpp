/*
 * Turns raw 16-bit PCM bytes into figures a test can check. samples_of decodes the bytes,
 * find_tones cuts the samples at long silences and has measure fill in a Tone for each piece, and
 * compare_with then lays a reference over the tone. compare_with relies on the start and length
 * that measure has set.
 */
#include "tone_analysis.h"

#include <algorithm>
#include <cstdlib>

#include "services/sound_manager.h"

namespace bodro {

std::vector<std::int16_t> samples_of(const QByteArray& pcm) {
    // An odd trailing byte is dropped: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(static_cast<size_t>(pcm.size() / 2));
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<std::uint8_t>(pcm[2 * i]);
        const auto high = static_cast<std::uint8_t>(pcm[2 * i + 1]);
        // Low byte first. Both bytes are unsigned by now, so a low byte of 0x80 or more cannot
        // spill sign bits into the high one.
        samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

Tone measure(const std::vector<std::int16_t>& samples, long long start, long long length) {
    Tone tone;
    const long long end = std::min<long long>(start + length, static_cast<long long>(samples.size()));
    while (start < end && samples[start] == 0) ++start;
    long long last = end - 1;
    while (last > start && samples[last] == 0) --last;
    tone.start = start;
    // In an all-zero range start runs up to end and last is one below it, so the length is 0.
    tone.length = last >= start ? last - start + 1 : 0;

    // Rising crossings, placed between samples by linear interpolation.
    double first_crossing = -1, last_crossing = -1;
    int crossings = 0;
    for (long long i = start + 1; i <= last; ++i) {
        tone.peak = std::max(tone.peak, std::abs(static_cast<int>(samples[i])));
        // A sample of exactly 0 ends a crossing but cannot begin one, so -1, 0, 1 counts once.
        // From -3 to 1 the crossing lies 3/4 of a sample after the first.
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = (i - 1) + static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            if (crossings == 0) first_crossing = at;
            last_crossing = at;
            ++crossings;
        }
    }
    // The loop starts at the second sample, so the first is added here.
    if (tone.length > 0) tone.peak = std::max(tone.peak, std::abs(static_cast<int>(samples[start])));
    // N crossings enclose N - 1 periods; with fewer than two the frequency stays 0.
    if (crossings >= 2)
        tone.frequency = (crossings - 1) * SoundManager::SAMPLE_RATE / (last_crossing - first_crossing);
    return tone;
}

std::vector<Tone> find_tones(const std::vector<std::int16_t>& recording, int min_gap) {
    std::vector<Tone> tones;
    const auto size = static_cast<long long>(recording.size());
    long long i = 0;
    while (i < size) {
        while (i < size && recording[i] == 0) ++i;
        if (i == size) break;
        const long long start = i;
        long long last = i, zeros = 0;
        // Shorter runs of zeros stay inside the tone: with min_gap 3, the samples 5 0 0 7 0 0 0
        // make one tone of length 4. min_gap must be at least 1, because only this loop moves i
        // past the sound.
        for (; i < size && zeros < min_gap; ++i) {
            if (recording[i] == 0) ++zeros;
            else { zeros = 0; last = i; }
        }
        tones.push_back(measure(recording, start, last - start + 1));
    }
    return tones;
}

void compare_with(Tone& tone, const std::vector<std::int16_t>& recording, const std::vector<std::int16_t>& reference) {
    // The reference's own first non-zero sample is where the recorded tone begins.
    long long offset = 0;
    while (offset < static_cast<long long>(reference.size()) && reference[offset] == 0) ++offset;
    const long long begin = tone.start - offset;
    tone.deviation = 0;
    // Covers the longer of the two, so a tone cut short and sound past the reference's end both
    // count as deviation, each compared with 0.
    const long long span = std::max<long long>(static_cast<long long>(reference.size()), offset + tone.length);
    for (long long k = 0; k < span; ++k) {
        const long long at = begin + k;
        const int heard = at >= 0 && at < static_cast<long long>(recording.size()) ? recording[at] : 0;
        const int meant = k < static_cast<long long>(reference.size()) ? reference[k] : 0;
        tone.deviation = std::max(tone.deviation, std::abs(heard - meant));
    }
}

}  // namespace bodro
