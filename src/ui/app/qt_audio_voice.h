#pragma once
#include <atomic>
#include <memory>

#include <QThread>

#include "services/platform.h"

namespace bodro {

class CueFeed;
class AudioOutput;

// The desktop voice: one QAudioSink for 22050 Hz mono 16-bit PCM, opened on a thread of its own,
// through the audio module that thread loads. It pulls from the cue handed over last (silence
// between cues), so a new cue starts from its first sample and cuts short the one playing. After
// IDLE_AFTER_MS of silence the stream is suspended, so the sound server can let the device sleep;
// the next cue resumes it and is heard whole. A stream that fails (the server went away) is opened
// afresh at the next cue, at most once every REOPEN_AFTER_MS; so is one that could not be opened
// (the game started before the server). Handing a cue over takes a lock held only for a short copy
// and allocates nothing, unless it wakes or reopens the stream (one queued call).
class QtAudioVoice : public AudioVoice {
public:
    // The output opens this long after the voice is made, or at the first cue if that comes sooner:
    // loading Qt Multimedia and reaching the sound server stay off the way to the first frame.
    static constexpr int OPEN_AFTER_MS = 1000;
    static constexpr int IDLE_AFTER_MS = 1000;
    static constexpr int REOPEN_AFTER_MS = 3000;

    explicit QtAudioVoice(int open_after_ms = OPEN_AFTER_MS);
    ~QtAudioVoice() override;
    QtAudioVoice(const QtAudioVoice&) = delete;
    QtAudioVoice& operator=(const QtAudioVoice&) = delete;

    void play(const QByteArray& pcm) override;

    enum class State {
        Opening,  // being opened; cues handed over meanwhile play once it is open
        Open,     // playing (silence between cues)
        Asleep,   // suspended after a silence; the next cue wakes it
        Silent,   // no output: none could be opened, or it failed; the next cue may reopen it
    };
    State state() const { return state_.load(); }
    // True while there is an output, playing or asleep.
    bool available() const { return state() == State::Open || state() == State::Asleep; }
    // False while the output is being opened.
    bool settled() const { return state() != State::Opening; }

private:
    void ask(void (AudioOutput::*step)());

    std::atomic<State> state_{State::Opening};
    std::atomic<bool> open_asked_{false};
    // When the output was last asked to open (ms of a monotonic clock), for the reopen's interval.
    std::atomic<qint64> opened_at_ms_{0};
    std::unique_ptr<CueFeed> feed_;
    QThread thread_;
    AudioOutput* output_ = nullptr;  // lives on thread_
};

}  // namespace bodro
