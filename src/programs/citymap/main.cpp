// bodropolis-citymap: paints the city picture that lies under the map's points.
//
//   bodropolis-citymap OUT.png [--width N] [--preview FILE]   render (refuses if a point clashes)
//   bodropolis-citymap --check [PICTURE.png]                  check the layout (and the picture's size)
//   bodropolis-citymap --levels PICTURE.png OUT.levels         the picture's levels as the game maps them
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/map/city_levels.h"
#include "ui/map/city_painter.h"
#include "ui/map/city_plan.h"

namespace {

using namespace bodro::citymap;

constexpr int DEFAULT_WIDTH = 3000;

// Prints every clash and returns how many there were, so 0 lets both check() and the render go on.
int report_clashes(const CityPlan& plan) {
    const auto clashes = check_points(plan);
    for (const auto& c : clashes)
        std::fprintf(stderr, "[citymap] p%d is too close to the %s (%.1f units)\n", c.index, c.what.c_str(), c.clearance);
    return static_cast<int>(clashes.size());
}

// Counts failures instead of stopping at the first, so one run reports layout clashes and a bad
// picture together. The count becomes exit code 0 or 1.
int check(const CityPlan& plan, const char* picture) {
    int failures = report_clashes(plan);
    if (picture) {
        const QImage image(QString::fromLocal8Bit(picture));
        if (image.isNull()) {
            std::fprintf(stderr, "[citymap] cannot read %s\n", picture);
            ++failures;
        } else if (std::abs(image.width() * H / W - image.height()) > 1.0) {
            // The height may differ by up to one pixel from width * H / W, which leaves room for
            // rounding to whole pixels.
            std::fprintf(stderr, "[citymap] %s is %dx%d, off the world's aspect ratio\n", picture, image.width(),
                         image.height());
            ++failures;
        }
    }
    if (failures == 0) std::printf("[citymap] layout OK\n");
    return failures == 0 ? 0 : 1;
}

bool save_png(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    // PNG is lossless, so this setting trades time for file size and leaves the pixels alone.
    writer.setQuality(0);  // the heaviest compression
    if (!writer.write(image)) {
        std::fprintf(stderr, "[citymap] cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

int write_levels(const char* picture, const char* out) {
    const QImage image(QString::fromLocal8Bit(picture));
    if (image.isNull()) {
        std::fprintf(stderr, "[citymap] cannot read %s\n", picture);
        return 1;
    }
    QString error;
    // The full qualification matters: this function has the same name, and an unqualified call
    // would find it first.
    if (!bodro::citylevels::write_levels(bodro::citylevels::make_levels(image), QString::fromLocal8Bit(out), &error)) {
        std::fprintf(stderr, "[citymap] cannot write %s: %s\n", out, qPrintable(error));
        return 1;
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bodropolis-citymap OUT.png [--width N] [--preview FILE]\n"
                 "       bodropolis-citymap --check [PICTURE.png]\n"
                 "       bodropolis-citymap --levels PICTURE.png OUT.levels\n");
    // Differs from the 1 used for failed checks and writes, so a script can tell a wrong command
    // line from a failed run.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before the plan is made, since this mode needs only the picture. It takes exactly
    // two file names.
    if (argc >= 2 && std::string(argv[1]) == "--levels") return argc == 4 ? write_levels(argv[2], argv[3]) : usage();
    const CityPlan plan = make_plan();
    if (argc >= 2 && std::string(argv[1]) == "--check") return check(plan, argc >= 3 ? argv[2] : nullptr);

    const char* out = nullptr;
    const char* preview = nullptr;
    int width = DEFAULT_WIDTH;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails this test and ends in usage() because of
        // its leading dash.
        if (arg == "--width" && i + 1 < argc) {
            // Text that is not a number gives 0, which the range check after the loop rejects.
            width = std::atoi(argv[++i]);
        } else if (arg == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && !out) {
            // Points into argv, which outlives the loop; arg is destroyed after each pass. A
            // second file name finds out already set and goes to usage().
            out = argv[i];
        } else {
            return usage();
        }
    }
    if (!out || width < 100 || width > 8000) return usage();
    // Runs before painting, so a clash leaves an existing output file untouched.
    if (report_clashes(plan) > 0) {
        std::fprintf(stderr, "[citymap] not written: move the river or the landmark, not the point\n");
        return 1;
    }

    const QImage image = paint_city(plan, width);
    if (!save_png(image, QString::fromLocal8Bit(out))) return 1;
    std::printf("[citymap] wrote %s (%dx%d)\n", out, image.width(), image.height());
    if (preview) {
        // Scaled from the finished picture rather than painted again, always 900 pixels wide with
        // the height in proportion. A render narrower than that is enlarged.
        const QImage small = image.scaledToWidth(900, Qt::SmoothTransformation);
        // By now the main picture is on disk, so exit code 1 here does not mean that nothing was
        // written.
        if (!save_png(small, QString::fromLocal8Bit(preview))) return 1;
        std::printf("[citymap] preview %s (%dx%d)\n", preview, small.width(), small.height());
    }
    return 0;
}
