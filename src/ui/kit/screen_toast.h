#pragma once
#include <QColor>
#include <QString>

class QWidget;

namespace bodro {

// The floating line of text near the top that several screens show; one piece, parameterised.
struct ScreenToastStyle {
    int font_size;
    QColor (*color)();  // read when shown, so it follows the palette in force
    int top_offset;
    double hold_seconds;
    double fade_seconds;
    // Shown over a panel of the toast's own colour (the machine card): the backing is the text
    // colour and the ink dark, so the toast cannot pass for a line of that panel.
    bool inverse = false;

    static const ScreenToastStyle MAP, MACHINE_CARD, RESEARCH, SERVICES, SETTINGS;
};
void screen_toast(QWidget* root, const ScreenToastStyle& style, const QString& text);
// Toasts move clear of w (a control, a title, a strip) rather than lie over it.
void keep_clear_of_toasts(QWidget* w);

}  // namespace bodro
