#pragma once
#include <QString>

#include "services/platform.h"

namespace bodro {

// The vibrator of a Linux phone: feedbackd, on the session bus, which drives the haptic motor by the
// named events of its theme. A pulse is sent as the event whose length is nearest in the default
// theme, asked for haptics only (the game plays its own tone), and without waiting for the reply.
// Where the bus or the service is missing, the call goes nowhere and nothing happens.
class FeedbackVibrator : public Vibrator {
public:
    static constexpr const char* SERVICE = "org.sigxcpu.Feedback";
    static constexpr const char* PATH = "/org/sigxcpu/Feedback";
    static constexpr const char* INTERFACE = "org.sigxcpu.Feedback";
    // The desktop entry's name, by which feedbackd finds a per-application profile.
    static constexpr const char* APP_ID = "bodropolis";
    // Pulses up to this long are a tap's (the click); longer ones a finished action's (the success).
    static constexpr int TAP_MS = 20;

    static QString event_for(int milliseconds);
    void vibrate(int milliseconds) override;
};

}  // namespace bodro
