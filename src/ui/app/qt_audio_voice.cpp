#include "ui/app/qt_audio_voice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QCoreApplication>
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

}  // namespace

// What the sink reads: the cue handed over last, from its first sample, then silence. It never runs
// dry, so the one stream stays open and playing between cues.
class CueFeed : public QIODevice {
public:
    // Called on the interface thread.
    void hand_over(const QByteArray& pcm) {
        const std::lock_guard lock(mutex_);
        next_ = pcm;  // shares the cue's bytes: nothing is copied or allocated
        fresh_ = true;
    }

    bool isSequential() const override { return true; }
    // Endless: were it ever at its end, the sink would drain the stream at a late wake-up
    // instead of carrying on.
    qint64 bytesAvailable() const override { return SoundManager::SAMPLE_RATE * 2; }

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
            }
            taken = std::min<qint64>(max_size, playing_.size() - position_);
            std::memcpy(data, playing_.constData() + position_, static_cast<size_t>(taken));
            position_ += taken;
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
    bool fresh_ = false;
};

// On the audio thread: loads the audio module and opens the output through it, and later closes it.
class AudioOutput : public QObject {
public:
    explicit AudioOutput(CueFeed& feed, std::atomic<QtAudioVoice::State>& state) : feed_(feed), state_(state) {}
    ~AudioOutput() override { delete output_; }

    void open() {
        OpenAudioOutput open_output = nullptr;
        for (const QString& path : audio_module_candidates()) {
            QLibrary module(path);
            // Never unloaded: Qt Multimedia keeps state until the program ends.
            module.setLoadHints(QLibrary::PreventUnloadHint);
            open_output = reinterpret_cast<OpenAudioOutput>(module.resolve(OPEN_AUDIO_OUTPUT));
            if (open_output) break;
        }
        // Unbuffered: a buffering device would read ahead 16 KiB (0.37 s) and pick a new cue up only then.
        if (open_output) feed_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        output_ = open_output ? open_output(&feed_, SoundManager::SAMPLE_RATE, &AudioOutput::fail, &state_) : nullptr;
        state_ = output_ ? QtAudioVoice::State::Open : QtAudioVoice::State::Silent;
    }

private:
    static void fail(void* state) {
        *static_cast<std::atomic<QtAudioVoice::State>*>(state) = QtAudioVoice::State::Silent;
    }

    CueFeed& feed_;
    std::atomic<QtAudioVoice::State>& state_;
    QObject* output_ = nullptr;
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
        if (!open_asked_.exchange(true)) output_->open();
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

void QtAudioVoice::play(const QByteArray& pcm) {
    if (pcm.isEmpty() || state_.load() == State::Silent) return;
    feed_->hand_over(pcm);
    // A cue before the output was due opens it now (the only cue that allocates: the queued call).
    if (!open_asked_.exchange(true)) QMetaObject::invokeMethod(output_, &AudioOutput::open, Qt::QueuedConnection);
}

}  // namespace bodro
