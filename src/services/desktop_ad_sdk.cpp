/*
 * Initialisation and the rewarded load call a given completion with false before they return, so
 * callers must expect a synchronous answer.
 */
#include "services/desktop_ad_sdk.h"

namespace bodro {

void DesktopAdSdk::initialise(std::function<void(bool ok)> done) {
    if (done) done(false);
}

QString DesktopAdSdk::last_error() const { return QStringLiteral("no advertising SDK on this device"); }

void DesktopAdSdk::load_rewarded(std::function<void(bool ok)> done) {
    if (done) done(false);
}

}  // namespace bodro
