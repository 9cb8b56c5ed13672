/*
 * Finds the single colour behind a widget, checks an image for a colour, and fades an image into a
 * colour in place without a painter. The blend works on raw 32-bit pixels with 16-bit integer
 * arithmetic; on x86-64 it picks an AVX2 or SSE2 row routine at run time, and both leave the end
 * of a row to the byte loop, so all three must compute the same formula.
 */
#include "ui/kit/backdrop_blend.h"

#include <cstdint>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BODRO_BLEND_X86 1
#endif

namespace bodro::kit {

// Climbs from the widget to the first ancestor that fills its own background and returns that
// colour. Anything on the way that might paint something else gives an empty result, so a value
// means one flat colour.
std::optional<QRgb> plain_backdrop(const QWidget& widget) {
    // An application-wide style sheet could paint any of the ancestors.
    if (!qApp->styleSheet().isEmpty()) return {};
    const QWidget* child = &widget;
    for (const QWidget* parent = child->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        // Children are kept in stacking order: those before `child` are painted beneath it.
        for (const QObject* o : parent->children()) {
            if (o == child) break;
            const auto* sibling = qobject_cast<const QWidget*>(o);
            // Both rectangles are in the parent's coordinates. Sibling windows are skipped because
            // they have a surface of their own.
            if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(child->geometry()))
                return {};
        }
        if (!parent->styleSheet().isEmpty() || parent->testAttribute(Qt::WA_StyledBackground) ||
            parent->testAttribute(Qt::WA_TranslucentBackground))
            return {};
        if (parent->isWindow() && parent->testAttribute(Qt::WA_NoSystemBackground)) return {};
        // An ancestor that is neither a window nor self-filling lets its own parent show through,
        // so the climb goes on.
        if (parent->isWindow() || parent->autoFillBackground()) {
            const QBrush& brush = parent->palette().brush(parent->backgroundRole());
            if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return {};
            return brush.color().rgb();
        }
    }
    return {};
}

namespace {

bool is_32_bit(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The top byte is forced to opaque before comparing, so alpha does not count; `colour` must
// already have its top byte set.
bool row_is(const QImage& image, int y, int left, int width, QRgb colour) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + left;
    for (int x = 0; x < width; ++x)
        if ((row[x] | 0xff000000u) != colour) return false;
    return true;
}

// Each byte b of a pixel becomes b * alpha + rest (rest: the colour's byte at 255 - alpha, plus
// the half for rounding), divided by 255 as Qt divides.
struct Blend {
    uint16_t alpha;
    uint16_t rest[4];
};

// `bytes` must start at a pixel boundary, since i % 4 picks the channel.
void blend_bytes(uchar* bytes, int count, const Blend& b) {
    for (int i = 0; i < count; ++i) {
        // With alpha 127, a pixel byte of 100 over a colour byte of 200 gives 12700 + 25728 =
        // 38428; adding its high byte, 150, and shifting gives 150.
        const auto v = static_cast<uint16_t>(bytes[i] * b.alpha + b.rest[i % 4]);
        bytes[i] = static_cast<uchar>((v + (v >> 8)) >> 8);
    }
}

#ifdef BODRO_BLEND_X86
// Eight pixels at a time; the rest as bytes. (At most 255 * 255 + 128 + 255 fits in 16 bits.)
__attribute__((target("avx2"))) void blend_row_avx2(uchar* bytes, int count, const Blend& b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(b.alpha));
    const __m256i rest = _mm256_set1_epi64x(static_cast<long long>(b.rest[0]) | static_cast<long long>(b.rest[1]) << 16 |
                                            static_cast<long long>(b.rest[2]) << 32 | static_cast<long long>(b.rest[3]) << 48);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        // Widening to 16 bits makes room for the product, whose low half is all of it. Unpacking
        // and the later packing both work within 128-bit lanes, so the pixels return to their own
        // places.
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), alpha), rest);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), alpha), rest);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm256_packus_epi16(lo, hi));
    }
    // The vector loop stops at a multiple of 32 bytes, so the remainder starts on a whole pixel
    // and the channels still line up.
    blend_bytes(bytes + i, count - i, b);
}

void blend_row_sse2(uchar* bytes, int count, const Blend& b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(b.alpha));
    // Two pixels' worth of the four channel terms, in the order that unpacking gives.
    const __m128i rest = _mm_setr_epi16(b.rest[0], b.rest[1], b.rest[2], b.rest[3], b.rest[0], b.rest[1], b.rest[2], b.rest[3]);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), alpha), rest);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), alpha), rest);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(lo, hi));
    }
    blend_bytes(bytes + i, count - i, b);
}
#endif

}  // namespace

// A sample, not a full comparison: for each rectangle it reads the whole top and bottom rows, and
// the left, middle and right pixels of every row. An empty area gives true.
bool shows_colour(const QImage& image, const QRegion& area, QRgb colour) {
    if (!is_32_bit(image)) return false;
    colour |= 0xff000000u;
    for (const QRect& r : area) {
        if (!row_is(image, r.top(), r.left(), r.width(), colour) || !row_is(image, r.bottom(), r.left(), r.width(), colour))
            return false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (const int x : {r.left(), r.center().x(), r.right()})
                if (!row_is(image, y, x, 1, colour)) return false;
    }
    return true;
}

// The image must have 32-bit pixels and the area must lie inside it; neither is checked here.
// Opacity runs from 0 to 1: 0.5 gives 128 * 255 >> 8 = 127, and 1 gives 255, which leaves the
// pixels as they are.
void blend_over_colour(QImage& image, const QRegion& area, QRgb colour, double opacity) {
    // Qt's constant alpha for a picture drawn at an opacity.
    const int alpha = (qRound(opacity * 256) * 255) >> 8;
    Blend b{static_cast<uint16_t>(alpha), {}};
    for (int c = 0; c < 4; ++c) {
        // Channel 3 is alpha and blends towards 255, so an opaque pixel stays opaque.
        const int byte = c == 3 ? 255 : static_cast<int>((colour >> (8 * c)) & 0xff);
        b.rest[c] = static_cast<uint16_t>(byte * (255 - alpha) + 128);
    }
    auto blend_row = blend_bytes;
#ifdef BODRO_BLEND_X86
    // The choice is made at run time because the processor may lack AVX2, while SSE2 is part of
    // every x86-64.
    blend_row = __builtin_cpu_supports("avx2") ? blend_row_avx2 : blend_row_sse2;
#endif
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y) blend_row(image.scanLine(y) + 4 * r.left(), 4 * r.width(), b);
}

}  // namespace bodro::kit
