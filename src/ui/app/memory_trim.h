#pragma once
#include <QObject>
#include <QTimer>

namespace bodro {

class Router;

// Gives the allocator's free memory back to the system once a screen change has settled. A screen
// frees its pictures (window-sized, ten megabytes each on a phone) when the next one replaces it,
// and its entrance fade frees another, but glibc keeps freed memory in the middle of its heap, and
// up to twice its largest freed block at the top, for good: without this the game's resident
// memory stays at the most any screen ever needed. Done half a second after the change, once the
// new screen has played in; it takes 1-4 ms, never inside a frame.
class MemoryTrim : public QObject {
    Q_OBJECT

public:
    // Free memory the allocator keeps for the next screen: less is not worth a trim.
    static constexpr double KEPT_BYTES = 8e6;
    static constexpr int SETTLE_MS = 500;

    MemoryTrim(Router& router, QObject* parent);

private:
    QTimer settle_;
};

}  // namespace bodro
