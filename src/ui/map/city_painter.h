#pragma once
#include <functional>

#include <QImage>
#include <QRectF>
#include <QSize>

#include "ui/map/city_plan.h"

namespace bodro::citymap {

// Paints the whole city, `width` pixels wide and as tall as the world's aspect ratio asks.
// The same plan and width give the same picture on every run.
QImage paint_city(const CityPlan& plan, int width);

// Paints the part of the city inside world_rect (world units) stretched over an image of size out,
// with the same shapes, colours and random sequence as paint_city: a close-up of the same picture.
// Safe off the GUI thread. `cancelled` is asked between layers; a null image when it said yes, or
// when out or world_rect is empty. Beyond the world's edge the image shows bare land.
QImage paint_city_region(const CityPlan& plan, QRectF world_rect, QSize out,
                         const std::function<bool()>& cancelled = {});
// The same, into all of `image` (32-bit), which the caller allocated: a worker thread paints into
// memory the GUI thread owns. False, with the image half painted, when cancelled or empty.
bool paint_city_region_into(const CityPlan& plan, QRectF world_rect, QImage& image,
                            const std::function<bool()>& cancelled = {});

}  // namespace bodro::citymap
