#pragma once
#include <QImage>

#include "city_plan.h"

namespace bodro::citymap {

// Paints the whole city, `width` pixels wide and as tall as the world's aspect ratio asks.
// The same plan and width give the same picture on every run.
QImage paint_city(const CityPlan& plan, int width);

}  // namespace bodro::citymap
