#pragma once
#include <memory>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QWidget>

#include "ui/kit/kit_widgets.h"
#include "ui/kit/shaped_text.h"

namespace bodro {

// A list entry that looks like make_row with an icon in front of its title and a one-line subtitle,
// but paints its panel, icon and texts itself: a long list of them builds and lays out at a
// fraction of the cost of a panel of labels in nested layouts. Only the trailing widget (a button,
// a figure) is a child of its own, so that focus, clicks, enabling and tooltips work as anywhere
// else; it sits at the right at its preferred size, centred vertically.
class KitRow : public QWidget {
    Q_OBJECT

public:
    // What every row of a list shares: the kit's fonts, colours and sizes when the list was made.
    struct Look {
        QFont title_font, subtitle_font;
        QColor title_colour, subtitle_colour;
        BoxStyle box;
        QMargins margins;  // the box's content margins
        int spacing = 0;   // between the texts and the trailing widget
        int line_gap = 0;  // between the title line and the subtitle
        int icon_gap = 0;  // a space of the title font: the icon and the title read as one line
    };
    // The look for the palette and content scale in force.
    static std::shared_ptr<const Look> current_look();

    KitRow(std::shared_ptr<const Look> look, const QString& icon, const QString& title, const QString& subtitle,
           QWidget* parent = nullptr);

    const Look& look() const { return *look_; }
    const QString& icon() const { return icon_.text(); }
    const QString& title() const { return title_.text(); }
    const QString& subtitle() const { return subtitle_.text(); }

    QWidget* trailing() const { return trailing_; }
    // Puts `w` (or nothing) at the right end in place of the widget there, which is hidden and
    // deleted later: it may be the button whose press led here.
    void set_trailing(QWidget* w);

    // As wide as the texts and the trailing widget side by side: the row never squeezes them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Lines {
        QRect icon, title, subtitle;
    };
    // Where the texts go at the row's current size, shared out as the plain row's layouts do.
    Lines lines() const;
    QSize trailing_size() const;
    void place_trailing();

    std::shared_ptr<const Look> look_;
    // The icon is shaped in the title's font, on one line like the texts.
    ShapedText icon_, title_, subtitle_;
    QWidget* trailing_ = nullptr;
};

}  // namespace bodro
