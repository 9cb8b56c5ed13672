#pragma once
#include <QObject>
#include <QTimer>

namespace bodro {

class Router;

// Gives the allocator's free memory back to the system once a screen change has settled. A screen
// frees its pictures (window-sized, ten megabytes each on a phone) when the next one replaces it,
// and its entrance fade frees another, but glibc keeps freed memory in the middle of its heap, and
// up to twice its largest freed block at the top, for good: without this the game's resident
// memory stays at the most any screen ever needed. The trim takes 1-4 ms on the GUI thread, so it
// waits until no screen has changed for a while (the new one has played in), or, while the player
// keeps changing screens, comes once every few seconds.
class MemoryTrim : public QObject {
    Q_OBJECT

public:
    // Free memory the allocator keeps for the next screen: less is not worth a trim.
    static constexpr double KEPT_BYTES = 8e6;
    // After the last screen change; after the first one not yet trimmed at the latest.
    static constexpr int SETTLE_MS = 400;
    static constexpr int LONGEST_WAIT_MS = 2000;

    MemoryTrim(Router& router, QObject* parent);

private:
    void trim();

    QTimer settle_;
    QTimer longest_;
};

}  // namespace bodro
