#pragma once
#include <QObject>
#include <QTimer>

namespace bodro {

class Router;

// Gives the allocator's free memory back to the system once the game has let go of large pictures
// and things have settled. A screen frees its pictures (window-sized, ten megabytes each on a
// phone) when the next one replaces it, its entrance fade frees another, the map frees its
// close-ups and still copies as the camera moves, but glibc keeps freed memory in the middle of
// its heap, and up to twice its largest freed block at the top, for good: without this the game's
// resident memory stays at the most it ever needed. The trim takes 1-4 ms on the GUI thread, so it
// waits until nothing has been let go for a while (a new screen has played in, the camera has
// come to rest), or, while it goes on, comes once every few seconds.
class MemoryTrim : public QObject {
    Q_OBJECT

public:
    // Free memory the allocator keeps: less is not worth a trim.
    static constexpr double KEPT_BYTES = 8e6;
    // After the last picture let go; after the first one not yet given back at the latest.
    static constexpr int SETTLE_MS = 400;
    static constexpr int LONGEST_WAIT_MS = 2000;

    // Every screen change counts as letting pictures go.
    MemoryTrim(Router& router, QObject* parent);
    ~MemoryTrim() override;

    // A large picture was let go (GUI thread): the trim comes once things settle. Nothing without
    // a MemoryTrim (tests, benchmarks that build no window).
    static void let_go();

private:
    void schedule();
    void trim();

    QTimer settle_;
    QTimer longest_;
};

}  // namespace bodro
