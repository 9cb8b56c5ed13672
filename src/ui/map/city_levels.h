#pragma once
#include <vector>

#include <QImage>
#include <QString>

namespace bodro::citylevels {

// The city picture as the map draws it: copies at 1, 1/2, 1/4 and 1/8 of its size. An opaque
// picture is kept in 16-bit colour, half the memory of the decoded 32-bit picture.
std::vector<QImage> make_levels(const QImage& picture);

// The levels as one file of raw scanlines, written at build time from assets/city_map.png, so the
// game never decodes the big picture: it maps the file and draws straight from it, and only the
// parts the camera has shown take memory.
bool write_levels(const std::vector<QImage>& levels, const QString& path, QString* error = nullptr);
// Empty when the file is missing, truncated or of another layout, and on a big-endian machine,
// which cannot draw the file's little-endian pixels in place. The images share the mapping,
// which stays open as long as any of them lives.
std::vector<QImage> map_levels(const QString& path);

// Hands the pages that hold only rows [top, bottom) of a level from map_levels back to the system:
// they stay in the file cache and are read in again when drawn. Never for an image in ordinary
// memory, whose pixels would be lost.
void release_rows(const QImage& mapped_level, int top, int bottom);

}  // namespace bodro::citylevels
