#include "ui/app/qt_audio_voice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include "services/sound_manager.h"

namespace bodro {

namespace {

// The sink's buffer: enough that a late wake-up of the audio thread on a busy machine leaves no
// gap, short enough that a cue still follows the tap. The sink tops it up 20 ms at a time, and
// PulseAudio grants about three quarters of what is asked.
constexpr int BUFFER_MS = 100;

bool is_failure(QAudio::Error error) {
    // Running short of data is recovered by the next read; these are not.
    return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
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

// Owns the sink, on the audio thread: opens it once and keeps it reading from the feed.
class AudioOutput : public QObject {
public:
    AudioOutput(CueFeed& feed, std::atomic<QtAudioVoice::State>& state) : feed_(feed), state_(state) {}

    void open() {
        QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
            if (!outputs.isEmpty()) device = outputs.first();
        }
        QAudioFormat format;
        format.setSampleRate(SoundManager::SAMPLE_RATE);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format)) {
            state_ = QtAudioVoice::State::Silent;
            return;
        }

        sink_ = new QAudioSink(device, format, this);
        sink_->setBufferSize(format.bytesForDuration(BUFFER_MS * 1000));
        connect(sink_, &QAudioSink::stateChanged, this, [this] {
            if (is_failure(sink_->error())) state_ = QtAudioVoice::State::Silent;
        });
        // Unbuffered: a buffering device would read ahead 16 KiB (0.37 s) and pick a new cue up only then.
        feed_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        sink_->start(&feed_);
        const bool failed = is_failure(sink_->error()) || sink_->state() == QAudio::StoppedState;
        state_ = failed ? QtAudioVoice::State::Silent : QtAudioVoice::State::Open;
    }

    ~AudioOutput() override {
        if (sink_) sink_->stop();
    }

private:
    CueFeed& feed_;
    std::atomic<QtAudioVoice::State>& state_;
    QAudioSink* sink_ = nullptr;
};

QtAudioVoice::QtAudioVoice() : feed_(std::make_unique<CueFeed>()) {
    thread_.setObjectName(QStringLiteral("bodro-audio"));
    output_ = new AudioOutput(*feed_, state_);
    output_->moveToThread(&thread_);
    feed_->moveToThread(&thread_);
    // Finding the device and opening the stream talk to the sound server: off the interface thread.
    QMetaObject::invokeMethod(output_, &AudioOutput::open, Qt::QueuedConnection);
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
}

}  // namespace bodro
