#pragma once
#include <memory>

#include <QBuffer>
#include <QObject>

#include "services/platform.h"

class QAudioSink;

namespace bodro {

// The desktop voice: one QAudioSink for 22050 Hz mono 16-bit PCM. A new buffer stops the one
// playing. Without an output device, or once the sink has failed, it stays silent.
class QtAudioVoice : public QObject, public AudioVoice {
    Q_OBJECT

public:
    explicit QtAudioVoice(QObject* parent = nullptr);
    ~QtAudioVoice() override;

    void play(const QByteArray& pcm) override;
    // False when there is no device or the sink failed; cues are then dropped quietly.
    bool available() const { return sink_ != nullptr && !failed_; }

private:
    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    QByteArray pcm_;
    bool failed_ = false;
};

}  // namespace bodro
