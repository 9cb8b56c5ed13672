// menu_shot_check SHOT.png: exit 0 when the screenshot shows the main menu in the dark palette.
//
// The menu is told apart from the start-up splash (background and one accent bar) and from an
// empty or black output by three things the splash lacks: the panel-coloured tiles of the menu's
// buttons, the selected difficulty's wide accent button, and text. The colours are the game's own
// dark palette.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QImage>

#include "ui/kit/ui_theme.h"

namespace {

bool near(QRgb px, const QColor& c, int tolerance) {
    return std::abs(qRed(px) - c.red()) <= tolerance && std::abs(qGreen(px) - c.green()) <= tolerance &&
           std::abs(qBlue(px) - c.blue()) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_shot_check SHOT.png\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    bodro::UiTheme::set_mode(true);
    const QColor panel = bodro::UiTheme::COL_PANEL, accent = bodro::UiTheme::COL_ACCENT,
                 ink = bodro::UiTheme::COL_TEXT;
    long tile = 0, text = 0;
    int widest_accent_run = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb px = line[x];
            if (near(px, panel, 3)) ++tile;
            if (near(px, ink, 40)) ++text;
            run = near(px, accent, 24) ? run + 1 : 0;
            widest_accent_run = std::max(widest_accent_run, run);
        }
    }
    std::printf("tile px %ld, text px %ld, widest accent run %d px\n", tile, text, widest_accent_run);
    return tile >= 40000 && text >= 300 && widest_accent_run >= 120 ? 0 : 1;
}
