#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace bodro {

// A user-mode PulseAudio server of the test's own: a null sink at the voice's format, reached
// through a socket in a scratch directory, so parallel runs and the user's own server never meet.
// Its environment is set for this process too, so the game's voice finds it.
class SoundServer {
public:
    static constexpr const char* SINK = "bodro_test";

    // Sets the environment at once, so a voice made before start() looks for this server.
    explicit SoundServer(const QString& scratch_dir);
    ~SoundServer();

    // False, with the reason in error(), when the programs are missing or the server does not come up.
    // Called again after kill(), it starts a new server on the same socket.
    bool start();
    QString error() const { return error_; }
    // Ends the server at once, as a crash would; its clients' streams fail.
    void kill();
    // The sink's state as pactl names it: RUNNING, IDLE or SUSPENDED (empty when it cannot be asked).
    QString sink_state();

    // Records the sink's monitor as raw 16-bit mono PCM at 22050 Hz, from now until stop_recording().
    bool start_recording();
    QByteArray stop_recording();

private:
    bool wait_for(const QStringList& pactl_arguments, int timeout_ms);
    QString pactl(const QStringList& arguments);

    QString scratch_;
    QString pactl_;
    QString error_;
    QProcess server_;
    QProcess recorder_;
};

}  // namespace bodro
