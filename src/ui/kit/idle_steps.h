#pragma once
#include <deque>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace bodro {

// Work that can wait until after the first frame: small steps run one per pass of the event loop,
// so frames (an animation playing meanwhile) keep coming between them. Each step should take a
// few milliseconds at most. Whoever needs the result sooner calls finish().
class IdleSteps : public QObject {
    Q_OBJECT

public:
    explicit IdleSteps(QObject* parent = nullptr);

    void add(std::function<void()> step);
    // Runs the steps from the next pass of the event loop on.
    void start();
    // Starts once `watched` has been painted, a pass later; watching the application waits for any
    // widget's paint.
    void start_after_first_paint(QObject* watched);
    // Runs every step still waiting, now. A step may call it too.
    void finish();
    bool done() const { return steps_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run_first();
    void run_next();
    void stop_watching();

    std::deque<std::function<void()>> steps_;
    QTimer timer_;
    QPointer<QObject> watched_;
};

}  // namespace bodro
