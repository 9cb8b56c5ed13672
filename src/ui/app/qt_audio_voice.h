#pragma once
#include <atomic>
#include <memory>

#include <QThread>

#include "services/platform.h"

namespace bodro {

class CueFeed;
class AudioOutput;

// The desktop voice: one QAudioSink for 22050 Hz mono 16-bit PCM, opened once on a thread of its
// own, through the audio module that thread loads, and kept playing. It pulls from the cue handed over last (silence between cues), so a new
// cue starts from its first sample and cuts short the one playing, and the stream never has to be
// reopened. Handing a cue over takes a lock held only for a short copy and allocates nothing.
// Without an output device, or once the sink has failed, cues are dropped quietly.
class QtAudioVoice : public AudioVoice {
public:
    // The output opens this long after the voice is made, or at the first cue if that comes sooner:
    // loading Qt Multimedia and reaching the sound server stay off the way to the first frame.
    static constexpr int OPEN_AFTER_MS = 1000;

    explicit QtAudioVoice(int open_after_ms = OPEN_AFTER_MS);
    ~QtAudioVoice() override;
    QtAudioVoice(const QtAudioVoice&) = delete;
    QtAudioVoice& operator=(const QtAudioVoice&) = delete;

    void play(const QByteArray& pcm) override;
    // True once the output is open and while it has not failed; it opens in the background. Cues
    // handed over before that play as soon as it is open.
    bool available() const { return state_.load() == State::Open; }
    // False while the output is still being opened.
    bool settled() const { return state_.load() != State::Opening; }

    enum class State { Opening, Open, Silent };

private:
    void ask_to_open();

    std::atomic<State> state_{State::Opening};
    std::atomic<bool> open_asked_{false};
    std::unique_ptr<CueFeed> feed_;
    QThread thread_;
    AudioOutput* output_ = nullptr;  // lives on thread_
};

}  // namespace bodro
