#pragma once
#include <algorithm>
#include <cstdlib>

#include <QImage>

namespace bodro::test_support {

// The largest difference of any channel of any pixel of two 32-bit pictures of one size.
inline int largest_difference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff)));
    }
    return largest;
}

}  // namespace bodro::test_support
