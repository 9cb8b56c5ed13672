#include "ui/app/audio_output_module.h"

#include <type_traits>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>

#include "sound_server_probe.h"

namespace {

// The sink's buffer: enough that a late wake-up of the audio thread on a busy machine leaves no
// gap, short enough that a cue still follows the tap. The sink tops it up 20 ms at a time, and
// PulseAudio grants about three quarters of what is asked.
constexpr int BUFFER_MS = 100;

bool is_failure(QAudio::Error error) {
    // Running short of data is recovered by the next read; these are not.
    return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
}

// Owns the sink and keeps it reading from the feed.
class AudioOutput : public QObject, public bodro::AudioStream {
public:
    AudioOutput(QAudioDevice device, const QAudioFormat& format) : sink_(new QAudioSink(device, format, this)) {
        sink_->setBufferSize(format.bytesForDuration(BUFFER_MS * 1000));
    }
    ~AudioOutput() override { sink_->stop(); }

    bool start(QIODevice* feed, void (*on_failure)(void*), void* context) {
        connect(sink_, &QAudioSink::stateChanged, this, [this, on_failure, context] {
            if (is_failure(sink_->error())) on_failure(context);
        });
        sink_->start(feed);
        return !is_failure(sink_->error()) && sink_->state() != QAudio::StoppedState;
    }

    void suspend() override { sink_->suspend(); }
    void resume() override { sink_->resume(); }

private:
    QAudioSink* sink_;
};

}  // namespace

extern "C" Q_DECL_EXPORT bodro::AudioStream* bodro_open_audio_output(QIODevice* feed, int sample_rate,
                                                          void (*on_failure)(void*), void* context) {
    if (!bodro::sound_server_answers()) return nullptr;
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        if (!outputs.isEmpty()) device = outputs.first();
    }
    QAudioFormat format;
    format.setSampleRate(sample_rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) return nullptr;

    auto* output = new AudioOutput(device, format);
    if (output->start(feed, on_failure, context)) return output;
    delete output;
    return nullptr;
}

static_assert(std::is_same_v<decltype(&bodro_open_audio_output), bodro::OpenAudioOutput>);
