#include "ui/app/feedback_vibrator.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace bodro {

QString FeedbackVibrator::event_for(int milliseconds) {
    // 15 ms and 100 ms rumbles in feedbackd's default theme.
    return milliseconds <= TAP_MS ? QStringLiteral("button-pressed") : QStringLiteral("timeout-completed");
}

void FeedbackVibrator::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(SERVICE), QLatin1String(PATH),
                                                       QLatin1String(INTERFACE), QStringLiteral("TriggerFeedback"));
    // The quiet profile holds the theme's vibrations and none of its sounds.
    const QVariantMap hints{{QStringLiteral("profile"), QStringLiteral("quiet")}};
    // -1: each feedback of the event once.
    call << QLatin1String(APP_ID) << event_for(milliseconds) << hints << -1;
    bus.send(call);
}

}  // namespace bodro
