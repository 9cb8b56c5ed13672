#pragma once
#include <deque>
#include <functional>

#include <QObject>

class QVBoxLayout;
class QWidget;

namespace bodro {

class IdleSteps;

// The rows of a screen's first list that lie below its first screenful, built after the first
// frame: a screen opens at the cost of what it shows. While the rows built so far still end within
// the screenful (measured at the screen's width) a row is built at once; the rest follow in slices
// of a few milliseconds from the pass after the first paint, long before a finger could scroll to
// them. A key, a wheel, a press or a touch anywhere, or finish(), builds what is left at once, so
// that focus and the screen reader never find a row missing. Only the first filling waits: once
// everything stands (or with no screenful known) every row is built at once.
class RowsInSlices : public QObject {
    Q_OBJECT

public:
    // The rows go into `list`; `screen` is the one whose first paint starts the slices and whose
    // parent (the window's screen area) gives the screenful, less what stands above the rows in
    // the list's scrolling content.
    RowsInSlices(QWidget* screen, QVBoxLayout* list);
    ~RowsInSlices() override;

    // Adds a row: `build` makes it, or nullptr for one that turned out to have nothing to show.
    void add(std::function<QWidget*()> build);
    // Builds every row still waiting, now.
    void finish();
    // Forgets the rows still waiting (their list is being emptied); rows added later still wait
    // while the first filling lasts.
    void drop();
    bool done() const { return waiting_.empty(); }

    // The one a screen holds, if it holds one that still has rows waiting; tests and whoever needs
    // every row call finish() on it.
    static RowsInSlices* waiting_in(const QWidget* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_now(const std::function<QWidget*()>& build);
    void build_next();
    void slice();
    void watch_input(bool on);

    QVBoxLayout* list_;
    IdleSteps* steps_;
    std::deque<std::function<QWidget*()>> waiting_;
    int width_ = 0;
    int room_ = 0;  // what is left of the screenful; at or below 0 the rows wait
    bool filling_ = true;  // false once the first filling stands
    bool watching_ = false;
};

}  // namespace bodro
