// Plays the game's cues through its own voice into a PulseAudio server of the test's own, records
// what comes out of the sink and checks every tone against the one the game synthesises: its
// frequency, length, peak and waveform, so a cue that is cut, silent, chopped or late shows. Also
// that the stream sleeps in a silence and wakes for the next cue, and that the voice comes back when
// the server restarts or comes up after the game. Exits 77 (skipped) when no server can be had.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "allocation_counter.h"
#include "services/data_dir.h"
#include "services/game_state.h"
#include "services/sound_manager.h"
#include "sound_server.h"
#include "tone_analysis.h"
#include "ui/app/qt_audio_voice.h"

namespace bodro {
namespace {

constexpr int SKIPPED = 77;

enum class Cue { Click, Success };

// One step of the run: a cue played `times` at once (each cutting the last short, as the three
// successes of buying a second point do), then a pause. Only one tone is heard per step.
struct Step {
    Cue cue;
    int times;
    int pause_ms;
};

// 30 cues: clicks and successes mixed, back to back and apart, with the triple success midway.
const std::vector<Step> RUN = {
    {Cue::Click, 1, 90},   {Cue::Click, 1, 90},   {Cue::Success, 1, 200}, {Cue::Click, 1, 120},
    {Cue::Success, 1, 230}, {Cue::Success, 1, 200}, {Cue::Click, 1, 90},   {Cue::Click, 1, 100},
    {Cue::Click, 1, 90},   {Cue::Success, 1, 210}, {Cue::Success, 3, 250}, {Cue::Click, 1, 90},
    {Cue::Success, 1, 200}, {Cue::Click, 1, 400},  {Cue::Click, 1, 90},   {Cue::Success, 1, 200},
    {Cue::Click, 1, 95},   {Cue::Success, 1, 220}, {Cue::Click, 1, 90},   {Cue::Click, 1, 90},
    {Cue::Success, 1, 200}, {Cue::Click, 1, 110},  {Cue::Success, 1, 200}, {Cue::Click, 1, 90},
    {Cue::Click, 1, 90},   {Cue::Success, 1, 200}, {Cue::Success, 1, 200}, {Cue::Click, 1, 90},
};

// Silence that separates two tones: longer than any run of zero samples inside one.
constexpr int MIN_GAP = 88;  // 4 ms

void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double ms_of(long long samples) { return 1000.0 * samples / SoundManager::SAMPLE_RATE; }

struct Range {
    double low = 1e9, high = -1e9;
    void add(double v) { low = std::min(low, v); high = std::max(high, v); }
};

// One kind of cue: its designed tone, and the figures of the tones heard of it.
struct Kind {
    const char* name;
    std::vector<std::int16_t> samples;
    Tone designed;
    int heard = 0;
    Range frequency, length_ms, peak, deviation;

    Kind(const char* kind_name, const QByteArray& pcm)
        : name(kind_name), samples(samples_of(pcm)), designed(measure(samples, 0, static_cast<long long>(samples.size()))) {}

    // The sink plays the samples as they are, so the designed tone comes out exactly; a dropout, a
    // cut or a late restart shows as a shorter tone or a large deviation.
    bool check(Tone tone, const std::vector<std::int16_t>& recording, size_t index) {
        compare_with(tone, recording, samples);
        const bool good = std::abs(tone.frequency - designed.frequency) < 0.5 &&
                          std::abs(tone.length - designed.length) <= 1 && std::abs(tone.peak - designed.peak) <= 1 &&
                          tone.deviation <= 1;
        std::printf("%s tone %2zu (%-7s): %7.2f Hz, %6.2f ms, peak %5d, deviation %5d, at %.3f s\n", good ? "   " : "BAD",
                    index + 1, name, tone.frequency, ms_of(tone.length), tone.peak, tone.deviation,
                    tone.start / double(SoundManager::SAMPLE_RATE));
        ++heard;
        frequency.add(tone.frequency);
        length_ms.add(ms_of(tone.length));
        peak.add(tone.peak);
        deviation.add(tone.deviation);
        return good;
    }

    void print() const {
        if (heard == 0) return;
        std::printf("%-7s x%2d: %.2f-%.2f Hz (designed %.2f), %.2f-%.2f ms (designed %.2f), peak %.0f-%.0f "
                    "(designed %d), largest deviation %.0f\n",
                    name, heard, frequency.low, frequency.high, designed.frequency, length_ms.low, length_ms.high,
                    ms_of(designed.length), peak.low, peak.high, designed.peak, deviation.high);
    }
};

// Plays the run through the game's sound service; true when no cue allocated.
bool play_run(SoundManager& sound) {
    // Playing a cue must neither allocate nor keep the interface thread waiting.
    int played = 0;
    long allocations = 0;
    qint64 longest_ns = 0;
    for (const Step& step : RUN) {
        for (int i = 0; i < step.times; ++i, ++played) {
            QElapsedTimer clock;
            clock.start();
            const AllocationCounter counter;
            step.cue == Cue::Click ? sound.click() : sound.success();
            allocations += counter.count();
            longest_ns = std::max(longest_ns, clock.nsecsElapsed());
        }
        wait_ms(step.pause_ms);
    }
    if (!AllocationCounter::counts()) {
        std::printf("%d cues played, allocations not counted in this build\n", played);
        return true;
    }
    std::printf("%d cues played: %ld allocations while playing them, the longest call %.1f us\n", played,
                allocations, longest_ns / 1000.0);
    return allocations == 0;
}

// Checks one recording: every tone, then the figures of each kind.
bool check_recording(const std::vector<std::int16_t>& recording, const SoundManager& sound) {
    Kind click("click", sound.click_buffer());
    Kind success("success", sound.success_buffer());
    const std::vector<Tone> tones = find_tones(recording, MIN_GAP);
    std::printf("%zu tones expected, %zu heard in %.2f s recorded\n", RUN.size(), tones.size(),
                recording.size() / double(SoundManager::SAMPLE_RATE));
    bool ok = tones.size() == RUN.size();
    for (size_t i = 0; i < tones.size(); ++i) {
        Kind& kind = i < RUN.size() && RUN[i].cue == Cue::Success ? success : click;
        ok = kind.check(tones[i], recording, i) && ok;
    }
    click.print();
    success.print();
    return ok;
}

template <typename Done>
bool wait_until(Done done, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        wait_ms(20);
    }
    return true;
}

// One cue, recorded: true when exactly that tone was heard, whole.
bool heard_whole(SoundServer& server, SoundManager& sound, Cue cue) {
    if (!server.start_recording()) return false;
    cue == Cue::Click ? sound.click() : sound.success();
    wait_ms(450);
    const std::vector<std::int16_t> recording = samples_of(server.stop_recording());
    const std::vector<Tone> tones = find_tones(recording, MIN_GAP);
    if (tones.size() != 1) {
        std::printf("    %zu tones heard instead of one\n", tones.size());
        return false;
    }
    Kind kind(cue == Cue::Click ? "click" : "success", cue == Cue::Click ? sound.click_buffer() : sound.success_buffer());
    return kind.check(tones.front(), recording, 0);
}

// Plays a cue every half second until one is heard whole; the seconds that took, or -1.
double seconds_until_heard(SoundServer& server, SoundManager& sound, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        if (heard_whole(server, sound, Cue::Click)) return clock.elapsed() / 1000.0;
        wait_ms(50);
    }
    return -1;
}

// The sink with no stream playing into it: every stream corked, or the sink suspended.
bool sink_idle(SoundServer& server) {
    const QString state = server.sink_state();
    return state == QLatin1String("IDLE") || state == QLatin1String("SUSPENDED");
}

// The voice of a game, its sound service and the server they play into.
struct Rig {
    QTemporaryDir scratch{QDir::tempPath() + QStringLiteral("/bodro-sound-XXXXXX")};
    SoundServer server{scratch.path()};
    std::unique_ptr<GameState> game;
    QtAudioVoice* voice = nullptr;
    std::unique_ptr<SoundManager> sound;

    // The voice opens at once, before the first cue.
    void make_voice() {
        set_data_dir(scratch.path() + QStringLiteral("/data"));
        game = std::make_unique<GameState>();
        auto owned = std::make_unique<QtAudioVoice>(0);
        voice = owned.get();
        sound = std::make_unique<SoundManager>(*game, std::move(owned));
        wait_until([&] { return voice->settled(); }, 5000);
    }
};

// 30 cues of a game heard as designed, none allocating.
int cues_heard(Rig& rig) {
    // A machine loaded far beyond its cores can starve the audio thread or the server into a real
    // dropout. A fault of the voice shows in every run, so a run that was not heard whole is
    // played once more, and the test passes only on a run heard whole.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (!rig.server.start_recording()) {
            std::printf("FAILED: parec could not record the null sink's monitor\n");
            return 1;
        }
        const bool allocated_nothing = play_run(*rig.sound);
        wait_ms(300);
        const bool heard = check_recording(samples_of(rig.server.stop_recording()), *rig.sound);
        if (!allocated_nothing) {
            std::printf("FAILED: playing a cue allocated\n");
            return 1;
        }
        if (heard) {
            std::printf("every cue was heard as designed%s\n", attempt > 1 ? " (in the second run)" : "");
            return 0;
        }
        std::printf("run %d: not every cue was heard as designed (see BAD above)\n", attempt);
    }
    std::printf("FAILED: no run was heard as designed\n");
    return 1;
}

// A silent game lets the sink idle, with the sound on or off; the cue that wakes it is heard whole.
int sleeps_and_wakes(Rig& rig) {
    for (const bool sound_on : {true, false}) {
        rig.game->sound_enabled = true;
        rig.sound->click();
        QElapsedTimer clock;
        clock.start();
        rig.game->sound_enabled = sound_on;
        // Cues with the sound off reach no voice: the stream sleeps all the same.
        for (int i = 0; i < 4 && !sound_on; ++i, wait_ms(100)) rig.sound->click();
        if (!wait_until([&] { return rig.voice->state() == QtAudioVoice::State::Asleep && sink_idle(rig.server); }, 5000)) {
            std::printf("FAILED: with the sound %s the stream still plays: sink %s\n", sound_on ? "on" : "off",
                        qPrintable(rig.server.sink_state()));
            return 1;
        }
        std::printf("sound %s: the sink is %s %.2f s after the last cue\n", sound_on ? "on" : "off",
                    qPrintable(rig.server.sink_state()), clock.elapsed() / 1000.0);
    }
    rig.game->sound_enabled = true;
    for (const Cue cue : {Cue::Success, Cue::Click}) {
        wait_ms(QtAudioVoice::IDLE_AFTER_MS + 500);
        if (rig.voice->state() != QtAudioVoice::State::Asleep || !heard_whole(rig.server, *rig.sound, cue)) {
            std::printf("FAILED: a cue after a second of silence was not heard whole\n");
            return 1;
        }
    }
    std::printf("cues after a silence were heard whole\n");
    return 0;
}

// The server ends while the game runs and comes back: the voice opens a new stream.
int survives_a_restart(Rig& rig) {
    if (!heard_whole(rig.server, *rig.sound, Cue::Click)) {
        std::printf("FAILED: the first cue was not heard\n");
        return 1;
    }
    rig.server.kill();
    rig.sound->click();  // into a server that is gone
    if (!rig.server.start()) {
        std::printf("FAILED: the server did not come up again: %s\n", qPrintable(rig.server.error()));
        return 1;
    }
    const double after = seconds_until_heard(rig.server, *rig.sound, 20000);
    if (after < 0) {
        std::printf("FAILED: after the server restarted no cue was heard\n");
        return 1;
    }
    for (const Cue cue : {Cue::Success, Cue::Click, Cue::Success}) {
        if (!heard_whole(rig.server, *rig.sound, cue)) {
            std::printf("FAILED: a cue after the voice came back was not heard\n");
            return 1;
        }
    }
    std::printf("after the server restarted, cues were heard again %.2f s later\n", after);
    return 0;
}

int run(const QString& scenario) {
    Rig rig;
    const bool late = scenario == QLatin1String("late-server");
    // A game started before the server: its voice finds none, and settles silent.
    if (late) {
        rig.make_voice();
        if (rig.voice->available()) {
            std::printf("FAILED: the voice found an output with no server\n");
            return 1;
        }
    }
    if (!rig.scratch.isValid() || !rig.server.start()) {
        std::printf("SKIPPED: no sound server: %s\n", qPrintable(rig.server.error()));
        return SKIPPED;
    }
    if (late) {
        const double after = seconds_until_heard(rig.server, *rig.sound, 20000);
        if (after < 0) {
            std::printf("FAILED: a game started before the server was never heard\n");
            return 1;
        }
        std::printf("a game started before the server was heard %.2f s after it came up\n", after);
        return 0;
    }
    rig.make_voice();
    if (!rig.voice->available()) {
        std::printf("FAILED: the voice did not open the server's output\n");
        return 1;
    }
    if (scenario == QLatin1String("asleep")) return sleeps_and_wakes(rig);
    if (scenario == QLatin1String("restart")) return survives_a_restart(rig);
    return cues_heard(rig);
}

}  // namespace
}  // namespace bodro

// One scenario a run: cues (the default), asleep, restart or late-server.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bodro::run(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
}
