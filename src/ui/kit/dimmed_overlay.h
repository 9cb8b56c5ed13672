#pragma once
#include <QWidget>

namespace bodro {

// A modal layer over the whole of its host, as the map's machine card and side menu are: dimmed,
// it follows the host's size and keeps presses, wheel turns and keys from what lies beneath. A
// press on the dimmed area closes it, and so does Escape; its content sets
// Qt::WA_NoMousePropagation so that presses on it stay its own.
class DimmedOverlay : public QWidget {
    Q_OBJECT

public:
    // What a wheel turn over the layer does besides never reaching beneath: nothing, or close it.
    enum class Wheel { STAYS, CLOSES };

    DimmedOverlay(QWidget* host, Wheel wheel);
    // Hides the layer, sends closed() and deletes it later; only the first call counts.
    void close_overlay();
    bool closing() const { return closing_; }

signals:
    void closed();

protected:
    // Just before the layer hides, on the first close_overlay().
    virtual void before_close() {}
    // After the layer has taken its host's new size.
    virtual void host_resized() {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Wheel wheel_;
    bool closing_ = false;
};

}  // namespace bodro
