// A small RGBA raster library: a premultiplied float canvas, anti-aliased shapes
// drawn from signed distance functions, gradients, and PNG / WebP encoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB plus alpha.
Color rgb(uint32_t hex, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float alpha);
Color lighten(Color c, float amount);  // towards white
Color darken(Color c, float amount);   // towards black

// What a shape is filled with: a solid colour or a gradient between two points.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color c0, c1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // linear: from/to; radial: centre and (radius, unused)

    Paint() = default;
    Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a solid paint
    static Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
    static Paint vertical(float top, Color c0, float bottom, Color c1) { return linear(0, top, c0, 0, bottom, c1); }
    static Paint radial(float cx, float cy, float radius, Color inner, Color outer);
    Color at(float x, float y) const;
};

// Signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(float x, float y)>;

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by);

Sdf sdfRoundRect(float x, float y, float w, float h, float radius);
Sdf sdfCircle(float cx, float cy, float r);
Sdf sdfRing(float cx, float cy, float r, float thickness);
Sdf sdfCapsule(float ax, float ay, float bx, float by, float radius);
Sdf sdfPolygon(std::vector<float> xy);  // x0,y0,x1,y1,... any simple polygon
Sdf sdfUnion(Sdf a, Sdf b);
Sdf sdfSubtract(Sdf a, Sdf b);
Sdf sdfIntersect(Sdf a, Sdf b);
Sdf sdfOutline(Sdf a, float thickness);  // a band of the given thickness centred on the edge
Sdf sdfGrow(Sdf a, float amount);        // the shape pushed out by amount: rounds its corners

// Regular star polygon points (outer radius, inner radius), first point up.
std::vector<float> starPoints(float cx, float cy, float outer, float inner, int points = 5, float rotation = 0);

// Pixel area a shape can touch; the default is the whole canvas.
struct Bounds {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Fills every pixel (within bounds) with the shape's coverage, measured at the
    // pixel centre from the signed distance; feather > 0.5 softens the edge.
    void fill(const Sdf& shape, const Paint& paint, float feather = 0.5f, Bounds bounds = {});
    void fillRect(float x, float y, float w, float h, const Paint& paint);
    void fillRoundRect(float x, float y, float w, float h, float r, const Paint& paint);
    void strokeRoundRect(float x, float y, float w, float h, float r, float thickness, const Paint& paint);
    void fillCircle(float cx, float cy, float r, const Paint& paint);
    void strokeCircle(float cx, float cy, float r, float thickness, const Paint& paint);
    void line(float ax, float ay, float bx, float by, float thickness, const Paint& paint);
    void fillPolygon(const std::vector<float>& xy, const Paint& paint);
    // A blurred copy of a shape underneath, offset by (dx, dy).
    void shadow(const Sdf& shape, float dx, float dy, float blur, Color color, Bounds bounds = {});

    // Source-over composite of one premultiplied pixel, coverage 0..1.
    void blendPixel(int x, int y, Color straight, float coverage);
    // Draws another canvas at (x, y), optionally scaled (bilinear) and faded.
    void draw(const Canvas& src, float x, float y, float scale = 1.0f, float opacity = 1.0f);
    // Multiplies the alpha of every pixel by a mask shape's coverage.
    void clipTo(const Sdf& shape);

    // Straight 8-bit RGBA, row-major, top row first.
    std::vector<uint8_t> rgba8() const;
    Color pixel(int x, int y) const;  // straight

private:
    int width_ = 0, height_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

std::vector<uint8_t> encodePng(const Canvas& canvas);
std::vector<uint8_t> encodeWebpLossless(const Canvas& canvas);

}  // namespace assetgen
