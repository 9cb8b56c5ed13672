// The game's vibration on a Linux phone: its cues reach feedbackd, run on a private session bus, as
// the theme events for a tap and a finished action, asking for haptics only; a refusal and a game
// with the sound off send nothing, and a bus without the service takes the call without harm.
// Exits 77 (skipped) when dbus-daemon or feedbackd is missing.
#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/feedback_vibrator.h"

namespace bodro {
namespace {

constexpr int SKIPPED = 77;

void wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Done>
bool wait_until(Done done, int timeout_ms = 10000) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        wait_ms(20);
    }
    return true;
}

// A session bus that starts nothing by itself (no service files), so a missing service stays missing.
const char* BUS_CONFIG = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

struct Processes {
    QProcess bus, feedbackd, monitor;
    ~Processes() {
        for (QProcess* p : {&monitor, &feedbackd, &bus}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
            p->waitForFinished(1000);
        }
    }
};

// The TriggerFeedback calls the monitor saw, each as "app_id event hints", and the FeedbackEnded signals.
struct Seen {
    QStringList calls;
    int ended = 0;
};

Seen parse_monitor(const QString& text) {
    Seen seen;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1String("member=FeedbackEnded"))) ++seen.ended;
        if (!lines[i].startsWith(QLatin1String("method call")) || !lines[i].contains(QLatin1String("member=TriggerFeedback")))
            continue;
        // string "bodropolis" / string "button-pressed" / array [ dict entry( string "profile" variant string "quiet" ) ] / int32 -1
        QStringList words;
        for (int j = i + 1; j < lines.size() && !lines[j].startsWith(QLatin1String("method call")) &&
                            !lines[j].startsWith(QLatin1String("signal"));
             ++j) {
            const QString line = lines[j].trimmed();
            if (line.startsWith(QLatin1String("string "))) words << line.mid(7).remove('"');
            if (line.startsWith(QLatin1String("variant"))) words << line.section('"', 1, 1);
            if (line.startsWith(QLatin1String("int32 "))) words << line.mid(6);
        }
        seen.calls << words.join(' ');
    }
    return seen;
}

int run() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString monitor = QStandardPaths::findExecutable(QStringLiteral("dbus-monitor"));
    const QString feedbackd = QStringLiteral("/usr/libexec/feedbackd");
    if (daemon.isEmpty() || monitor.isEmpty() || !QFile::exists(feedbackd)) {
        std::printf("SKIPPED: dbus-daemon, dbus-monitor or feedbackd is not installed (packages dbus, feedbackd)\n");
        return SKIPPED;
    }
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/bodro-feedback-XXXXXX"));
    if (!scratch.isValid()) return 1;
    const QString socket = scratch.filePath(QStringLiteral("bus"));
    const QString config = scratch.filePath(QStringLiteral("bus.conf"));
    {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(QString::fromLatin1(BUS_CONFIG).arg(socket).toUtf8());
    }
    const QString address = QStringLiteral("unix:path=") + socket;
    // Before anything of Qt's reaches for the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit());
    qputenv("HOME", scratch.path().toLocal8Bit());
    qputenv("GSETTINGS_BACKEND", "memory");  // feedbackd's settings stay in its memory
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");

    Processes p;
    for (QProcess* process : {&p.bus, &p.feedbackd, &p.monitor})
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.bus.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"), QStringLiteral("--config-file=") + config});
    if (!wait_until([&] { return QFile::exists(socket); }) || !QDBusConnection::sessionBus().isConnected()) {
        std::printf("FAILED: the private session bus did not come up\n");
        return 1;
    }
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QString service = QLatin1String(FeedbackVibrator::SERVICE);

    // No feedbackd yet: a cue goes nowhere, and nothing waits for it.
    FeedbackVibrator vibrator;
    vibrator.vibrate(35);

    p.monitor.setProcessChannelMode(QProcess::MergedChannels);
    p.monitor.start(monitor, {QStringLiteral("--address"), address,
                              QStringLiteral("type='method_call',interface='org.sigxcpu.Feedback'"),
                              QStringLiteral("type='signal',interface='org.sigxcpu.Feedback'")});
    QString monitored;
    const auto read_monitor = [&] {
        monitored += QString::fromLocal8Bit(p.monitor.readAll());
        return monitored;
    };
    // It announces itself by losing its own name as it becomes a monitor.
    if (!wait_until([&] { return read_monitor().contains(QLatin1String("NameLost")); })) {
        std::printf("FAILED: dbus-monitor did not start: %s\n", qPrintable(monitored));
        return 1;
    }
    p.feedbackd.setProcessChannelMode(QProcess::MergedChannels);
    p.feedbackd.start(feedbackd, {});
    if (!wait_until([&] { return bus->isServiceRegistered(service).value(); })) {
        std::printf("FAILED: feedbackd did not take its name: %s\n", qPrintable(QString::fromLocal8Bit(p.feedbackd.readAll())));
        return 1;
    }

    set_data_dir(scratch.filePath(QStringLiteral("data")));
    Platform platform;
    platform.vibrator = std::make_unique<FeedbackVibrator>();
    Services services(std::move(platform));
    GameState& game = services.game;
    game.new_game();
    QStringList cues;
    QObject::connect(&services.sound, &SoundManager::cue_played, [&](const QString& cue) { cues << cue; });

    // A purchase (its success, and one more for each task it completes), then a sale (a click).
    game.add_money(100000.0, MoneyCategory::OTHER);
    if (!services.economy.buy_point("p1") || !services.economy.sell_point("p1")) {
        std::printf("FAILED: the purchase or the sale was refused\n");
        return 1;
    }
    // A refusal plays no cue, nor does anything with the sound off.
    game.money = 0.0;
    const bool refused = !services.economy.buy_point("p2");
    game.sound_enabled = false;
    game.add_money(100000.0, MoneyCategory::OTHER);
    services.economy.buy_point("p2");
    game.sound_enabled = true;
    // The last cue: once it is seen, every call before it has been.
    services.economy.sell_point("p2");

    QStringList expected;
    for (const QString& cue : cues)
        expected << QStringLiteral("bodropolis %1 profile quiet -1")
                        .arg(FeedbackVibrator::event_for(cue == QLatin1String("click") ? 12 : 35));
    if (!wait_until([&] { return parse_monitor(read_monitor()).calls.size() >= expected.size(); })) {
        std::printf("FAILED: feedbackd was not called for every cue\n");
    }
    // Each call answered: feedbackd reports its feedback ended (at once without a haptic motor).
    wait_until([&] { return parse_monitor(read_monitor()).ended >= expected.size(); }, 5000);
    const Seen seen = parse_monitor(read_monitor());
    std::printf("cues: %s\n", qPrintable(cues.join(", ")));
    for (const QString& call : seen.calls) std::printf("TriggerFeedback %s\n", qPrintable(call));
    std::printf("FeedbackEnded x%d\n", seen.ended);

    bool ok = true;
    if (!refused) std::printf("FAILED: buying with no money was not refused\n"), ok = false;
    if (cues.size() < 3 || cues.front() != QLatin1String("success") || cues.back() != QLatin1String("click"))
        std::printf("FAILED: the purchase and the sale did not play a success and a click\n"), ok = false;
    if (seen.calls != expected) std::printf("FAILED: the calls are not one per cue, in order\n"), ok = false;
    if (seen.ended < seen.calls.size()) std::printf("FAILED: feedbackd did not answer every call\n"), ok = false;
    if (ok) std::printf("every cue reached feedbackd as its event\n");
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace bodro

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bodro::run();
}
