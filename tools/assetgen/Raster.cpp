/*
 * Draws anti-aliased shapes into a float image and turns the result into PNG or WebP bytes. A
 * shape is a function returning signed distance, and the shape helpers on Canvas pass one to fill,
 * which samples it at pixel centres, converts distance to coverage and asks the Paint for a colour
 * there. blendPixel then composites that straight colour into the premultiplied buffer, so later
 * calls land on top of earlier ones. draw and clipTo work on the premultiplied values directly.
 * Both encoders read the canvas through rgba8, which divides the alpha back out and rounds to
 * bytes.
 */
#include "Raster.h"

#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping comes first so that a value outside 0..1 cannot wrap in the cast. Rounds to nearest:
// 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Projects the point onto the line through a and b as a fraction t of its length, clamps t to stay
// on the segment, and measures to the point found there. For (5, 3) against (0, 0)-(10, 0), t is
// 50 / 100 = 0.5 and the distance is 3.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero. With t = 0 it acts as the single point a, so
    // a capsule with equal ends is a circle.
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// Bits above the low 24 are ignored, since alpha comes separately. 0xFF937F gives r = 1, g = 147 /
// 255 and b = 127 / 255.
Color rgb(uint32_t hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// Blends straight components, alpha included. t is not clamped, so callers keep it in 0..1 to stay
// between a and b.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// The white end carries c's own alpha, so only the colour moves and transparency is kept.
Color lighten(Color c, float amount) { return mix(c, Color{1, 1, 1, c.a}, amount); }
Color darken(Color c, float amount) { return mix(c, Color{0, 0, 0, c.a}, amount); }

Paint Paint::linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    Paint p;
    p.kind = Kind::Linear;
    p.c0 = c0;
    p.c1 = c1;
    p.x0 = x0;
    p.y0 = y0;
    p.x1 = x1;
    p.y1 = y1;
    return p;
}

Paint Paint::radial(float cx, float cy, float radius, Color inner, Color outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.c0 = inner;
    p.c1 = outer;
    p.x0 = cx;
    p.y0 = cy;
    p.x1 = radius;
    return p;
}

Color Paint::at(float x, float y) const {
    switch (kind) {
    case Kind::Solid: return c0;
    case Kind::Linear: {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the gradient axis. Points past either end keep that end's
        // colour, and coinciding ends give c0. For a vertical gradient from 9 to 29, y = 19 gives
        // 10 * 20 / 400 = 0.5.
        const float t = len2 > 0 ? clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0.0f;
        return mix(c0, c1, t);
    }
    case Kind::Radial: {
        const float d = std::hypot(x - x0, y - y0);
        // A zero radius has no inside, so the outer colour applies everywhere.
        return mix(c0, c1, x1 > 0 ? clamp01(d / x1) : 1.0f);
    }
    }
    return c0;
}

Sdf sdfRoundRect(float x, float y, float w, float h, float radius) {
    // The radius is held to half the shorter side, so a larger one yields a pill. A 100 x 40 box
    // asked for radius 30 gets r = 20, leaving a core with half-extents hx = 30 and hy = 0.
    const float r = std::min({radius, w / 2, h / 2});
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    return [=](float px, float py) {
        // Taking absolute values folds all four quadrants into one, so a single corner serves for
        // the whole box.
        const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root is the distance outside the core box and the min term the depth inside it; one
        // of the two is zero. Subtracting r then pushes the edge out into round corners. At the
        // centre of a 10 x 6 box with r = 0, qx = -5 and qy = -3 give -3, the nearest edge.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf sdfCircle(float cx, float cy, float r) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}

Sdf sdfRing(float cx, float cy, float r, float thickness) {
    // r is the middle of the band, so the ring covers r - thickness / 2 to r + thickness / 2.
    return [=](float px, float py) { return std::abs(std::hypot(px - cx, py - cy) - r) - thickness / 2; };
}

Sdf sdfCapsule(float ax, float ay, float bx, float by, float radius) {
    return [=](float px, float py) { return segmentDistance(px, py, ax, ay, bx, by) - radius; };
}

// Takes the nearest edge for the size of the distance and an even-odd crossing test for its sign,
// so the winding direction does not matter. An empty list skips the loop and returns 1e9, which
// covers nothing.
Sdf sdfPolygon(std::vector<float> xy) {
    return [pts = std::move(xy)](float px, float py) {
        const size_t n = pts.size() / 2;
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating the first point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
            best = std::min(best, segmentDistance(px, py, xi, yi, xj, yj));
            // Counts edges crossed by a ray going towards larger x. The two strict comparisons
            // differ only when the edge spans py, so a vertex shared by two edges is not counted
            // twice and a horizontal edge is skipped before the division by yj - yi.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf sdfUnion(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf sdfSubtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, and max keeps only points inside both. The result
    // can fall short of the true distance near corners, which shows when a wide feather is used.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Sdf sdfIntersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Sdf sdfOutline(Sdf a, float thickness) {
    return [a = std::move(a), thickness](float x, float y) { return std::abs(a(x, y)) - thickness / 2; };
}

Sdf sdfGrow(Sdf a, float amount) {
    return [a = std::move(a), amount](float x, float y) { return a(x, y) - amount; };
}

// Alternates outer and inner radii in equal steps of pi / points, so 5 points give 10 vertices 36
// degrees apart. The start at -pi / 2 points up because y grows downwards. Zero points returns an
// empty list.
std::vector<float> starPoints(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<float> xy;
    const float pi = 3.14159265358979f;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float ang = -pi / 2 + rotation + static_cast<float>(i) * pi / static_cast<float>(points);
        xy.push_back(cx + r * std::cos(ang));
        xy.push_back(cy + r * std::sin(ang));
    }
    return xy;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
}

// Pixels off the canvas are skipped, so callers need not clip. The colour is multiplied by its
// effective alpha here: white at 0.5 over opaque black stores 0.5 in each colour channel and alpha
// 0.5 + 0.5 = 1.
void Canvas::blendPixel(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    const float inv = 1.0f - a;
    p[0] = c.r * a + p[0] * inv;
    p[1] = c.g * a + p[1] * inv;
    p[2] = c.b * a + p[2] * inv;
    p[3] = a + p[3] * inv;
}

void Canvas::fill(const Sdf& shape, const Paint& paint, float feather, Bounds b) {
    // f is half the width of the edge ramp; the floor keeps the division by 2 * f finite when
    // feather is zero.
    const float f = std::max(feather, 0.01f);
    // The bounds grow by the feather plus a pixel so the soft edge is not cut off, then shrink to
    // the canvas. x1 and y1 are exclusive. Bounds that are too tight crop the shape.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - f - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - f - 1)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1 + f + 1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1 + f + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            const float d = shape(cx, cy);
            // Full coverage at d = -f, half on the edge, none at d = f. With f = 22 and d = 11
            // this is 11 / 44 = 0.25, which the next step eases to about 0.16.
            float cov = clamp01((f - d) / (2 * f));
            if (f > 0.75f) cov = cov * cov * (3 - 2 * cov);  // smooth falloff for soft edges
            if (cov > 0) blendPixel(x, y, paint.at(cx, cy), cov);
        }
    }
}

void Canvas::fillRect(float x, float y, float w, float h, const Paint& paint) { fillRoundRect(x, y, w, h, 0, paint); }

void Canvas::fillRoundRect(float x, float y, float w, float h, float r, const Paint& paint) {
    fill(sdfRoundRect(x, y, w, h, r), paint, 0.5f, {x, y, x + w, y + h});
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float r, float t, const Paint& paint) {
    // The band straddles the rectangle's edge, so half of t falls outside it. Inset the rectangle
    // to keep the stroke within a filled shape.
    fill(sdfOutline(sdfRoundRect(x, y, w, h, r), t), paint, 0.5f, {x - t, y - t, x + w + t, y + h + t});
}

void Canvas::fillCircle(float cx, float cy, float r, const Paint& paint) {
    fill(sdfCircle(cx, cy, r), paint, 0.5f, {cx - r, cy - r, cx + r, cy + r});
}

void Canvas::strokeCircle(float cx, float cy, float r, float t, const Paint& paint) {
    fill(sdfRing(cx, cy, r, t), paint, 0.5f, {cx - r - t, cy - r - t, cx + r + t, cy + r + t});
}

// The ends are round and reach t / 2 beyond each endpoint.
void Canvas::line(float ax, float ay, float bx, float by, float t, const Paint& paint) {
    const float r = t / 2;
    fill(sdfCapsule(ax, ay, bx, by, r), paint, 0.5f,
         {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r});
}

void Canvas::fillPolygon(const std::vector<float>& xy, const Paint& paint) {
    // Starts inverted so the first point sets all four sides. With no points it stays inverted and
    // fill visits no pixels.
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        b.x0 = std::min(b.x0, xy[i]);
        b.x1 = std::max(b.x1, xy[i]);
        b.y0 = std::min(b.y0, xy[i + 1]);
        b.y1 = std::max(b.y1, xy[i + 1]);
    }
    fill(sdfPolygon(xy), paint, 0.5f, b);
}

// Composites like any other fill, so call it before drawing the shape that casts it.
void Canvas::shadow(const Sdf& shape, float dx, float dy, float blur, Color color, Bounds b) {
    Bounds moved{b.x0 + dx - blur, b.y0 + dy - blur, b.x1 + dx + blur, b.y1 + dy + blur};
    // Moving the sample point back by (dx, dy) moves the shape forward. The lambda borrows shape
    // by reference, which holds because fill finishes before returning.
    fill([&](float x, float y) { return shape(x - dx, y - dy); }, color, std::max(blur, 0.5f), moved);
}

// Maps each target pixel centre back into src and blends the four nearest pixels. scale must be
// positive because it divides, and src must be another canvas, since this one is overwritten while
// src is read.
void Canvas::draw(const Canvas& src, float ox, float oy, float scale, float opacity) {
    const int x0 = std::max(0, static_cast<int>(std::floor(ox)));
    const int y0 = std::max(0, static_cast<int>(std::floor(oy)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(ox + static_cast<float>(src.width_) * scale)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(oy + static_cast<float>(src.height_) * scale)));
    auto sample = [&](int sx, int sy, int ch) -> float {
        // Outside src counts as transparent, so the image's borders fade out when scaled or placed
        // at a fraction.
        if (sx < 0 || sy < 0 || sx >= src.width_ || sy >= src.height_) return 0.0f;
        return src.px_[(static_cast<size_t>(sy) * static_cast<size_t>(src.width_) + static_cast<size_t>(sx)) * 4 +
                       static_cast<size_t>(ch)];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float sxf = (static_cast<float>(x) + 0.5f - ox) / scale - 0.5f;
            const float syf = (static_cast<float>(y) + 0.5f - oy) / scale - 0.5f;
            // floor, not a plain cast, keeps the weights in 0..1 left of the first pixel centre.
            // With ox = 10 and scale 2, x = 10 gives sxf = -0.25, so sx = -1 and fx = 0.75.
            const int sx = static_cast<int>(std::floor(sxf)), sy = static_cast<int>(std::floor(syf));
            const float fx = sxf - static_cast<float>(sx), fy = syf - static_cast<float>(sy);
            float s[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float top = sample(sx, sy, ch) * (1 - fx) + sample(sx + 1, sy, ch) * fx;
                const float bot = sample(sx, sy + 1, ch) * (1 - fx) + sample(sx + 1, sy + 1, ch) * fx;
                s[ch] = (top * (1 - fy) + bot * fy) * opacity;
            }
            if (s[3] <= 0) continue;
            float* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            const float inv = 1.0f - s[3];
            // The samples are already premultiplied and faded, so unlike blendPixel the source is
            // added without another multiply by alpha.
            for (int ch = 0; ch < 4; ++ch) p[ch] = s[ch] + p[ch] * inv;
        }
    }
}

// Scales all four channels, as premultiplied colour must follow its alpha. It uses the same
// one-pixel edge as fill's default feather and affects only what has been drawn so far.
void Canvas::clipTo(const Sdf& shape) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float cov = clamp01(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            float* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            for (int ch = 0; ch < 4; ++ch) p[ch] *= cov;
        }
    }
}

// x and y must lie inside the canvas; they are not tested as in blendPixel. A pixel with no alpha
// has no colour to recover and returns all zeros.
Color Canvas::pixel(int x, int y) const {
    const float* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = clamp01(px_[i + 3]);
        const uint8_t a8 = toByte(a);
        // Alpha that rounds to zero clears the whole pixel, which also keeps the divisions below
        // away from zero.
        if (a8 == 0) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        out[i] = toByte(px_[i] / a);
        out[i + 1] = toByte(px_[i + 1] / a);
        out[i + 2] = toByte(px_[i + 2] / a);
        out[i + 3] = a8;
    }
    return out;
}

std::vector<uint8_t> encodePng(const Canvas& canvas) {
    const std::vector<uint8_t> rgba = canvas.rgba8();
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("png_create_write_struct failed");
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the structs are freed in one place for any
    // failure below. rgba and out are declared before the jump point, and the throw releases them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    // libpng hands over its output in chunks, and each is appended to out through the pointer
    // registered here.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t len) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + len);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(canvas.width()) * 4;
    for (int y = 0; y < canvas.height(); ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeWebpLossless(const Canvas& canvas) {
    const std::vector<uint8_t> rgba = canvas.rgba8();
    uint8_t* data = nullptr;
    // Returns 0 on failure. On success the library owns data, so it is copied into a vector and
    // then released with WebPFree.
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), canvas.width(), canvas.height(), canvas.width() * 4, &data);
    if (size == 0 || !data) throw std::runtime_error("WebP encoding failed");
    std::vector<uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

}  // namespace assetgen
