/*
 * Runs a PulseAudio daemon as a child process and captures what its null sink plays through a
 * second child, parec. The constructor changes this process's own environment, and start() copies
 * that environment to both children, so server, recorder and in-process clients agree on one
 * socket. start() also finds pactl, which sink_state() and the readiness polling depend on, so it
 * has to come before them and before recording. Recorded bytes collect in the recorder's QProcess
 * until stop_recording() takes them.
 */
#include "sound_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace bodro {

SoundServer::SoundServer(const QString& scratch_dir) : scratch_(scratch_dir) {
    // Everything the server and its clients keep goes under the scratch directory. No session bus
    // and no display: the server must not reach, or start, anything of the desktop's.
    const QString runtime = scratch_ + QStringLiteral("/run");
    const QString home = scratch_ + QStringLiteral("/home");
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    // The XDG rules want this directory open to its owner alone (0700); mkpath leaves the mode to
    // the umask.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("HOME", home.toLocal8Bit());
    // Must stay the same path as the socket in start(), or clients look where nothing listens.
    qputenv("PULSE_SERVER", ("unix:" + scratch_ + QStringLiteral("/pulse.sock")).toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", (runtime + "/pulse").toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + scratch_ + "/no-bus").toLocal8Bit());
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

SoundServer::~SoundServer() {
    // The recorder goes first because it is a client of the server. A process that ignores
    // terminate() for 3 s is killed.
    for (QProcess* process : {&recorder_, &server_}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(3000)) process->kill();
        process->waitForFinished(1000);
    }
}

bool SoundServer::start() {
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    pactl_ = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pulseaudio.isEmpty() || pactl_.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
        error_ = QStringLiteral("pulseaudio, pactl or parec is not installed (packages pulseaudio, pulseaudio-utils)");
        return false;
    }

    const QString socket = scratch_ + QStringLiteral("/pulse.sock");
    QFile::remove(socket);  // a killed server's
    server_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    recorder_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());

    // -n: no default script, only these two modules. --system=no keeps it a user's server when the
    // tests run as root (CI). norewinds: the monitor would otherwise lose the start of each write.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Staying in the foreground keeps the daemon our direct child, so state(), kill() and the
    // merged log refer to the server itself.
    server_.start(pulseaudio, {
        QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
        QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
        QStringLiteral("--load=module-null-sink sink_name=%1 rate=22050 channels=1 format=s16le norewinds=1").arg(SINK),
    });
    // waitForStarted() shows just that the program launched; an answer to "pactl info" shows that
    // the socket accepts clients.
    if (!server_.waitForStarted(3000) || !wait_for({QStringLiteral("info")}, 5000)) {
        error_ = QStringLiteral("the PulseAudio server did not come up: ") +
                 QString::fromLocal8Bit(server_.readAll()).trimmed();
        return false;
    }
    return true;
}

void SoundServer::kill() {
    for (QProcess* process : {&recorder_, &server_}) {
        process->kill();
        // Wait for the exit, since a QProcess that is still running cannot be started again by
        // start().
        process->waitForFinished(3000);
    }
}

// Fields are tab-separated: section 1 is the sink's name, section -1 the last field, here "IDLE".
// A failed query gives empty text, which matches no line.
QString SoundServer::sink_state() {
    // "0  bodro_test  module-null-sink.c  s16le 1ch 22050Hz  IDLE"
    for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).split('\n'))
        if (line.section('\t', 1, 1) == QLatin1String(SINK)) return line.section('\t', -1).trimmed();
    return {};
}

QString SoundServer::pactl(const QStringList& arguments) {
    QProcess process;
    process.start(pactl_, arguments);
    // A timeout, a non-zero exit and empty output look alike to callers.
    if (!process.waitForFinished(2000) || process.exitCode() != 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool SoundServer::start_recording() {
    recorder_.start(QStringLiteral("parec"), {
        QStringLiteral("--device=%1.monitor").arg(SINK), QStringLiteral("--raw"),
        QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
        QStringLiteral("--latency-msec=10"),
    });
    if (!recorder_.waitForStarted(3000)) return false;
    // Recording has begun once the server lists the recorder's stream.
    return wait_for({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, 5000);
}

QByteArray SoundServer::stop_recording() {
    recorder_.terminate();
    // Waiting first lets the last samples arrive before the read; one second of sound is 22050 * 2
    // = 44100 bytes.
    recorder_.waitForFinished(3000);
    return recorder_.readAllStandardOutput();
}

// Succeeds on the first non-blank answer. It blocks the thread without running an event loop, and
// a query begun just before the deadline can overrun it by about 2 s.
bool SoundServer::wait_for(const QStringList& pactl_arguments, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        if (server_.state() != QProcess::Running) return false;
        if (!pactl(pactl_arguments).trimmed().isEmpty()) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace bodro
