#include "ui/map/city_levels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QtEndian>

namespace bodro::citylevels {

namespace {

constexpr int PYRAMID_LEVELS = 4;  // 1, 1/2, 1/4, 1/8
constexpr char MAGIC[8] = {'B', 'O', 'D', 'R', 'O', 'L', 'V', '1'};
constexpr int MAX_LEVELS = 8;

// The file: MAGIC, the level count, then per level width, height, bytes per line and QImage format
// (all int32), then each level's scanlines, each block at a 64-byte boundary. Numbers and pixels
// are little-endian, the order of the phones and desktops the game runs on, so the file is the same
// whichever machine built it and is mapped as it is. A big-endian machine writes the same file but
// cannot draw from it in place, so it decodes the picture instead.
struct Header {
    char magic[8];
    qint32 count;
    qint32 level[MAX_LEVELS][4];
};

constexpr bool LITTLE_ENDIAN_MACHINE = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// The header's numbers in the file's order from the machine's, and back: the same swap either way.
Header little_endian_header(Header h) {
    h.count = qToLittleEndian(h.count);
    for (auto& level : h.level)
        for (qint32& n : level) n = qToLittleEndian(n);
    return h;
}

// Each pixel's bytes reversed: a big-endian machine's pixels in the file's order.
QImage with_pixel_bytes_swapped(QImage img) {
    const int depth = img.depth() / 8;
    for (int y = 0; y < img.height(); ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) std::reverse(line + x * depth, line + (x + 1) * depth);
    }
    return img;
}

constexpr qint64 align(qint64 offset) { return (offset + 63) / 64 * 64; }

}  // namespace

std::vector<QImage> make_levels(const QImage& picture) {
    std::vector<QImage> levels;
    if (picture.isNull()) return levels;
    const bool alpha = picture.hasAlphaChannel();
    QImage level = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Only the full size, three quarters of the memory, is kept in 16-bit colour: drawing from it
    // is several times slower, and it is drawn only in the middle of the zoom range.
    levels.push_back(alpha ? level : level.convertToFormat(QImage::Format_RGB16));
    for (int i = 1; i < PYRAMID_LEVELS && level.width() >= 2 && level.height() >= 2; ++i) {
        level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        levels.push_back(level);
    }
    return levels;
}

bool write_levels(const std::vector<QImage>& levels, const QString& path, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (levels.empty() || levels.size() > MAX_LEVELS) return fail(QStringLiteral("no levels to write"));
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.count = static_cast<qint32>(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const QImage& img = levels[i];
        h.level[i][0] = img.width();
        h.level[i][1] = img.height();
        h.level[i][2] = static_cast<qint32>(img.bytesPerLine());
        h.level[i][3] = img.format();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    h = little_endian_header(h);
    QByteArray block(reinterpret_cast<const char*>(&h), sizeof h);
    for (const QImage& level : levels) {
        block.resize(align(block.size()), '\0');
        if (file.write(block) != block.size()) return fail(file.errorString());
        const QImage img = LITTLE_ENDIAN_MACHINE ? level : with_pixel_bytes_swapped(level);
        block = QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    }
    if (file.write(block) != block.size()) return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

std::vector<QImage> map_levels(const QString& path) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return {};
    const qint64 size = file->size();
    if (size < static_cast<qint64>(sizeof(Header))) return {};
    if (!LITTLE_ENDIAN_MACHINE) return {};
    const uchar* data = file->map(0, size);
    if (!data) return {};
    Header h;
    std::memcpy(&h, data, sizeof h);
    h = little_endian_header(h);
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.count < 1 || h.count > MAX_LEVELS) return {};

    // Each image holds a reference to the mapping; the last one to go closes it.
    struct Keep {
        std::shared_ptr<QFile> file;
    };
    const auto release = [](void* keep) { delete static_cast<Keep*>(keep); };
    std::vector<QImage> levels;
    qint64 offset = sizeof h;
    for (int i = 0; i < h.count; ++i) {
        const int w = h.level[i][0], ht = h.level[i][1];
        const qint64 bpl = h.level[i][2];
        const auto format = static_cast<QImage::Format>(h.level[i][3]);
        if (format != QImage::Format_RGB16 && format != QImage::Format_RGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return {};
        const int depth = format == QImage::Format_RGB16 ? 2 : 4;
        offset = align(offset);
        if (w < 1 || ht < 1 || bpl < qint64(w) * depth || bpl % 4 != 0 || offset + bpl * ht > size) return {};
        levels.emplace_back(data + offset, w, ht, bpl, format, release, new Keep{file});
        offset += bpl * ht;
    }
    return levels;
}

void release_rows(const QImage& mapped_level, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, mapped_level.height());
    if (top >= bottom) return;
    // Whole pages only: the pages at the ends are shared with rows that stay.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<std::uintptr_t>(mapped_level.constBits());
    const auto bpl = static_cast<std::uintptr_t>(mapped_level.bytesPerLine());
    const std::uintptr_t start = (bits + static_cast<std::uintptr_t>(top) * bpl + page - 1) / page * page;
    const std::uintptr_t end = (bits + static_cast<std::uintptr_t>(bottom) * bpl) / page * page;
    if (start < end) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace bodro::citylevels
