#pragma once
#include <QWidget>

class QVariantAnimation;

namespace bodro {

// The menu's intro: a cup that pops in, a filling bar and rising steam, then the whole splash
// fades out and removes itself. A tap or a key skips it at once; no other input passes it.
class IntroSplash : public QWidget {
    Q_OBJECT

public:
    static constexpr double DURATION = 2.25;

    // The look of the splash at one moment of its timeline (seconds from the start).
    struct Frame {
        double cup_opacity;
        double cup_scale;
        double bar_fill;  // logical px, 0..218
        double steam_opacity;
        double steam_rise;  // logical px upwards
        double opacity;     // of the whole splash
    };
    static Frame frame_at(double t);

    // Covers `parent` and starts the timeline at once.
    explicit IntroSplash(QWidget* parent);
    double time() const { return t_; }
    // Shows one moment of the timeline and stops it there (pictures of the splash).
    void freeze_at(double t);
    // Ends the splash now, as its timeline's end would.
    void skip();

signals:
    // The splash begins to fade: from now on what lies beneath shows through.
    void fade_started();
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void set_time(double t);
    void start_fading();

    void end();

    QVariantAnimation* timeline_;
    double t_ = 0.0;
    bool fading_ = false;
    bool ended_ = false;
};

}  // namespace bodro
