// The city picture's levels file: what the build writes the game maps back unchanged, refuses a
// file it cannot trust, and draws the same after it has handed the pages of a level back.
#include <cstring>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/map/city_levels.h"
#include "ui/map/city_visuals.h"

namespace bodro {
namespace {

// A picture whose every row differs, so a row read from the wrong place shows.
QImage textured_picture(int w, int h, bool alpha) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255, alpha ? 128 + (x & 127) : 255));
    return img;
}

class CityLevelsFile : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("city.levels")); }
    void write(const QImage& picture) { ASSERT_TRUE(citylevels::write_levels(citylevels::make_levels(picture), path())); }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void overwrite(const QByteArray& data) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    QTemporaryDir dir_;
};

TEST_F(CityLevelsFile, MapsBackEveryLevelAsWritten) {
    for (const bool alpha : {false, true}) {
        const QImage picture = textured_picture(301, 397, alpha);
        write(picture);
        const std::vector<QImage> made = citylevels::make_levels(picture);
        const std::vector<QImage> mapped = citylevels::map_levels(path());
        ASSERT_EQ(mapped.size(), made.size()) << alpha;
        // Only an opaque full size is kept in 16-bit colour.
        EXPECT_EQ(mapped[0].format(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB16);
        for (std::size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(mapped[i] == made[i]) << "level " << i << " alpha " << alpha;
    }
}

// The file is architecture-independent data, shared by every architecture's package: its numbers
// and pixels are little-endian whichever machine wrote it.
TEST_F(CityLevelsFile, NumbersAndPixelsAreLittleEndian) {
    QImage picture(300, 16, QImage::Format_RGB32);
    picture.fill(qRgb(0x12, 0x34, 0x56));
    write(picture);
    const QByteArray file = bytes();
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(file.at(at)); };
    ASSERT_GT(file.size(), 64);
    EXPECT_EQ(byte(8), 4) << "level count";
    EXPECT_EQ(byte(12) | byte(13) << 8, 300) << "first level's width";
    EXPECT_EQ(byte(14) | byte(15), 0);
    // The full size is 16-bit colour (5-6-5) and starts at the first 64-byte boundary after the header.
    const quint16 rgb565 = (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3;
    const qsizetype first_pixel = (12 + 8 * 16 + 63) / 64 * 64;
    EXPECT_EQ(byte(first_pixel) | byte(first_pixel + 1) << 8, rgb565);
}

TEST_F(CityLevelsFile, RefusesAFileItCannotTrust) {
    write(textured_picture(200, 264, false));
    const QByteArray good = bytes();
    ASSERT_FALSE(citylevels::map_levels(path()).empty());
    QByteArray bad_magic = good;
    bad_magic[0] = 'X';
    QByteArray no_levels = good;
    std::memset(no_levels.data() + 8, 0, 4);
    QByteArray bad_format = good;
    const qint32 mono = QImage::Format_Mono;
    std::memcpy(bad_format.data() + 12 + 12, &mono, 4);  // the first level's format
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut", good.left(20)},
        {"pixels cut", good.left(good.size() - 1)},
        {"another magic", bad_magic},
        {"no levels", no_levels},
        {"an unknown format", bad_format},
    };
    for (const auto& c : cases) {
        overwrite(c.data);
        EXPECT_TRUE(citylevels::map_levels(path()).empty()) << c.what;
    }
    QFile::remove(path());
    EXPECT_TRUE(citylevels::map_levels(path()).empty()) << "missing";
    EXPECT_EQ(CityVisuals::map_file(path()), nullptr);
}

// Frames hand back the pages of what they no longer draw; drawing again reads them back in. A
// decoded picture holds its pixels in ordinary memory and must never lose them that way.
TEST_F(CityLevelsFile, APictureDrawsTheSameAfterItsPagesWentBack) {
    const QImage picture = textured_picture(1200, 1581, false);
    write(picture);
    const auto mapped = CityVisuals::map_file(path());
    ASSERT_NE(mapped, nullptr);
    const CityVisuals decoded(picture);
    const QRectF view(0, 0, 360, 500);
    const auto frame = [&](const CityVisuals& pic, QPointF world_centre, double zoom, bool smooth) {
        QImage img(view.size().toSize(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        pic.draw(p, view.center() - world_centre * zoom, zoom, view, smooth);
        return img;
    };
    struct Step {
        QPointF centre;
        double zoom;
        bool smooth;
        bool release_after;
    };
    // Between the levels, panned within one (smooth and while dragging), and after a rest.
    const Step steps[] = {{{2400, 3162}, 0.3, true, false},  {{2400, 3162}, 0.1, true, false},
                          {{1000, 1000}, 0.3, false, false}, {{1000, 5000}, 0.3, false, false},
                          {{1000, 3000}, 0.3, true, true},   {{1000, 1000}, 0.3, true, false},
                          {{4000, 6000}, 0.05, true, true},  {{2400, 3162}, 0.3, true, false}};
    for (const Step& s : steps) {
        EXPECT_TRUE(frame(*mapped, s.centre, s.zoom, s.smooth) == frame(decoded, s.centre, s.zoom, s.smooth))
            << s.centre.x() << "," << s.centre.y() << " at " << s.zoom;
        if (s.release_after) {
            mapped->release_pages();
            decoded.release_pages();
        }
    }
}

}  // namespace
}  // namespace bodro
