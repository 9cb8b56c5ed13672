#include "ui/app/qt_audio_voice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QIODevice>
#include <QLibrary>
#include <QTimer>

#include "services/sound_manager.h"
#include "ui/app/audio_output_module.h"

namespace bodro {

namespace {

// The audio module: next to the program in the build, in the library folder when installed;
// BODRO_AUDIO_MODULE names another (the tests, whose programs live elsewhere).
QStringList audio_module_candidates() {
    const QString chosen = qEnvironmentVariable("BODRO_AUDIO_MODULE");
    if (!chosen.isEmpty()) return {chosen};
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.filePath(QStringLiteral(BODRO_AUDIO_MODULE_NAME)),
            bin.filePath(QStringLiteral(BODRO_AUDIO_MODULE_INSTALLED))};
}

OpenAudioOutput load_audio_module() {
    for (const QString& path : audio_module_candidates()) {
        QLibrary module(path);
        // Never unloaded: Qt Multimedia keeps state until the program ends.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto open = reinterpret_cast<OpenAudioOutput>(module.resolve(OPEN_AUDIO_OUTPUT))) return open;
    }
    return nullptr;
}

qint64 monotonic_ms() { return QDeadlineTimer::current().deadline(); }

// How often the audio thread looks for a silence long enough to suspend the stream, while it plays.
constexpr int IDLE_CHECK_MS = 250;
constexpr qint64 BYTES_PER_SECOND = 2 * SoundManager::SAMPLE_RATE;

}  // namespace

// What the sink reads: the cue handed over last, from its first sample, then silence. It never runs
// dry, so the stream plays on between cues until it is suspended.
class CueFeed : public QIODevice {
public:
    // Called on the interface thread.
    void hand_over(const QByteArray& pcm) {
        const std::lock_guard lock(mutex_);
        next_ = pcm;  // shares the cue's bytes: nothing is copied or allocated
        fresh_ = true;
    }
    // A cue that was handed over for an output that could not be opened is not played by the next.
    void drop() {
        const std::lock_guard lock(mutex_);
        next_ = QByteArray();
        fresh_ = false;
    }
    // Nothing but silence has been read for `bytes`, and no cue waits to be read.
    bool silent_for(qint64 bytes) {
        const std::lock_guard lock(mutex_);
        return !fresh_ && silence_ >= bytes;
    }

    bool isSequential() const override { return true; }
    // Endless: were it ever at its end, the sink would drain the stream at a late wake-up
    // instead of carrying on.
    qint64 bytesAvailable() const override { return BYTES_PER_SECOND; }

protected:
    // Called on the audio thread.
    qint64 readData(char* data, qint64 max_size) override {
        qint64 taken = 0;
        {
            const std::lock_guard lock(mutex_);
            if (fresh_) {
                playing_ = next_;
                position_ = 0;
                fresh_ = false;
                silence_ = 0;
            }
            taken = std::min<qint64>(max_size, playing_.size() - position_);
            std::memcpy(data, playing_.constData() + position_, static_cast<size_t>(taken));
            position_ += taken;
            silence_ += max_size - taken;
        }
        std::memset(data + taken, 0, static_cast<size_t>(max_size - taken));
        return max_size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::mutex mutex_;
    QByteArray next_;
    QByteArray playing_;
    qsizetype position_ = 0;
    qint64 silence_ = 0;  // bytes of silence read since the last cue ended
    bool fresh_ = false;
};

// On the audio thread: opens the output through the audio module, suspends it in a silence, wakes
// it, opens it again after a failure, and at last closes it.
class AudioOutput : public QObject {
public:
    AudioOutput(CueFeed& feed, std::atomic<QtAudioVoice::State>& state) : feed_(feed), state_(state) {
        idle_check_.setInterval(IDLE_CHECK_MS);
        connect(&idle_check_, &QTimer::timeout, this, &AudioOutput::suspend_if_idle);
    }
    ~AudioOutput() override { delete stream_; }

    // Also a reopen: whatever was open before is closed first.
    void open() {
        idle_check_.stop();
        delete stream_;
        stream_ = nullptr;
        if (!open_output_) open_output_ = load_audio_module();
        // Unbuffered: a buffering device would read ahead 16 KiB (0.37 s) and pick a new cue up only then.
        if (open_output_ && !feed_.isOpen()) feed_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        stream_ = open_output_ ? open_output_(&feed_, SoundManager::SAMPLE_RATE, &AudioOutput::fail, this) : nullptr;
        if (!stream_) {
            feed_.drop();
            state_ = QtAudioVoice::State::Silent;
            return;
        }
        state_ = QtAudioVoice::State::Open;
        idle_check_.start();
    }

    void wake() {
        if (!stream_) return;
        stream_->resume();
        idle_check_.start();
    }

private:
    void suspend_if_idle() {
        if (!stream_ || !feed_.silent_for(BYTES_PER_SECOND * QtAudioVoice::IDLE_AFTER_MS / 1000)) return;
        auto open = QtAudioVoice::State::Open;
        if (!state_.compare_exchange_strong(open, QtAudioVoice::State::Asleep)) return;
        // A cue handed over just now found the stream still open and asked nothing: keep playing.
        if (!feed_.silent_for(0)) {
            auto asleep = QtAudioVoice::State::Asleep;
            state_.compare_exchange_strong(asleep, QtAudioVoice::State::Open);
            return;
        }
        // A cue from now on finds it asleep and asks for wake(), which comes after this.
        stream_->suspend();
        idle_check_.stop();
    }

    static void fail(void* context) {
        auto* self = static_cast<AudioOutput*>(context);
        self->idle_check_.stop();
        self->state_ = QtAudioVoice::State::Silent;
    }

    CueFeed& feed_;
    std::atomic<QtAudioVoice::State>& state_;
    OpenAudioOutput open_output_ = nullptr;
    AudioStream* stream_ = nullptr;
    QTimer idle_check_{this};
};

QtAudioVoice::QtAudioVoice(int open_after_ms) : feed_(std::make_unique<CueFeed>()) {
    thread_.setObjectName(QStringLiteral("bodro-audio"));
    output_ = new AudioOutput(*feed_, state_);
    // Loading the module and opening the stream talk to the sound server: off the interface thread,
    // and after the first frame. The timer is the output's child, so a voice gone before it fires
    // takes it along (a free-standing single shot would outlive the thread, never freed).
    auto* opener = new QTimer(output_);
    opener->setSingleShot(true);
    QObject::connect(opener, &QTimer::timeout, output_, [this] {
        if (open_asked_.exchange(true)) return;
        opened_at_ms_ = monotonic_ms();
        output_->open();
    });
    opener->start(open_after_ms);
    // Moved with its active timer, which goes on in the audio thread.
    output_->moveToThread(&thread_);
    feed_->moveToThread(&thread_);
    thread_.start();
}

QtAudioVoice::~QtAudioVoice() {
    // The sink is stopped and deleted on its own thread, before that thread ends.
    QMetaObject::invokeMethod(output_, [this] { delete output_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void QtAudioVoice::ask(void (AudioOutput::*step)()) {
    QMetaObject::invokeMethod(output_, step, Qt::QueuedConnection);
}

void QtAudioVoice::play(const QByteArray& pcm) {
    if (pcm.isEmpty()) return;
    State state = state_.load();
    if (state == State::Silent) {
        // At most one reopen every few seconds: a server that is gone must not cost every cue a try.
        qint64 asked = opened_at_ms_.load();
        const qint64 now = monotonic_ms();
        if (now - asked < REOPEN_AFTER_MS || !opened_at_ms_.compare_exchange_strong(asked, now)) return;
        state_ = State::Opening;
        feed_->hand_over(pcm);
        ask(&AudioOutput::open);
        return;
    }
    feed_->hand_over(pcm);
    if (state == State::Asleep && state_.compare_exchange_strong(state, State::Open)) {
        ask(&AudioOutput::wake);
    } else if (!open_asked_.exchange(true)) {
        // A cue before the output was due opens it now.
        opened_at_ms_ = monotonic_ms();
        ask(&AudioOutput::open);
    }
}

}  // namespace bodro
