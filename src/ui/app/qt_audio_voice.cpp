#include "ui/app/qt_audio_voice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "services/sound_manager.h"

namespace bodro {

QtAudioVoice::QtAudioVoice(QObject* parent) : QObject(parent) {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (outputs.isEmpty()) return;
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) device = outputs.first();

    QAudioFormat format;
    format.setSampleRate(SoundManager::SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return;

    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State) {
        // Running out of data at the end of a cue is the normal end, not a failure.
        const QAudio::Error error = sink_->error();
        if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) failed_ = true;
    });
}

QtAudioVoice::~QtAudioVoice() {
    if (sink_) sink_->stop();
}

void QtAudioVoice::play(const QByteArray& pcm) {
    if (!available() || pcm.isEmpty()) return;
    sink_->stop();
    buffer_.close();
    pcm_ = pcm;  // shares the cue's bytes; nothing is copied
    buffer_.setBuffer(&pcm_);
    if (!buffer_.open(QIODevice::ReadOnly)) return;
    sink_->start(&buffer_);
}

}  // namespace bodro
