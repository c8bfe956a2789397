#pragma once
// The generator's drawing surface: an RGBA picture in floating point, shapes given by signed
// distance functions (negative inside) and filled with antialiased edges, paints that colour a
// point, and the usual compositing operations.

#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

Color rgb(uint32_t hex, float alpha = 1.0f);
Color rgbf(float r, float g, float b, float a = 1.0f);
Color mix(Color a, Color b, float t);
Color scaled(Color c, float factor);  // brightness, alpha kept
Color withAlpha(Color c, float alpha);
// Hue rotation (degrees) and saturation/lightness change in HSL space.
Color shiftHsl(Color c, float hueDegrees, float satFactor = 1.0f, float lightAdd = 0.0f);

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color{});

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    // Straight colour; transparent outside.
    Color get(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color{};
        const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        if (p[3] <= 0) return Color{0, 0, 0, 0};
        return Color{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
    }
    void set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        float a = unit(c.a);
        p[0] = unit(c.r) * a;
        p[1] = unit(c.g) * a;
        p[2] = unit(c.b) * a;
        p[3] = a;
    }
    // Composites `c` over the pixel with the given coverage (0..1).
    void blend(int x, int y, Color c, float coverage = 1.0f) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = unit(c.a * coverage);
        if (a <= 0) return;
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        float k = 1 - a;
        p[0] = unit(c.r) * a + p[0] * k;
        p[1] = unit(c.g) * a + p[1] * k;
        p[2] = unit(c.b) * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
    void fill(Color c);
    void fillRect(int x, int y, int w, int h, Color c);

    // Composites `src` over this picture with its top-left corner at (x, y).
    void draw(const Image& src, int x, int y, float opacity = 1.0f);
    // Copies `src` (replacing pixels) at (x, y).
    void paste(const Image& src, int x, int y);

    Image crop(int x, int y, int w, int h) const;
    Image flippedX() const;
    // Resized by area averaging (down) or bilinear filtering (up).
    Image resized(int w, int h) const;
    // Each pixel becomes an n x n block.
    Image enlarged(int n) const;

    // Direct access to the premultiplied store.
    const std::vector<float>& data() const { return px_; }
    std::vector<float>& data() { return px_; }

private:
    static float unit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied r, g, b, a per pixel
};

// A shape: signed distance (negative inside, in pixels) and a bounding box.
struct Shape {
    std::function<float(float, float)> dist;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
// Axis-aligned box from (x, y) of size w x h with rounded corners.
Shape roundRect(float x, float y, float w, float h, float radius);
Shape rect(float x, float y, float w, float h);
// A thick line with round ends.
Shape capsule(float x1, float y1, float x2, float y2, float r);
// A line whose radius changes from r1 at the start to r2 at the end.
Shape taperedCapsule(float x1, float y1, float r1, float x2, float y2, float r2);
Shape polygon(const std::vector<float>& xy);
Shape ring(float cx, float cy, float r, float thickness);
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape offset(const Shape& a, float grow);  // grows (positive) or shrinks the shape
// Rotation by `degrees` around (cx, cy).
Shape rotated(const Shape& a, float degrees, float cx, float cy);
Shape translated(const Shape& a, float dx, float dy);

using Paint = std::function<Color(float, float)>;
Paint solid(Color c);
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);

// Fills the shape; `soft` widens the antialiased edge (1 = one pixel).
void fillShape(Image& img, const Shape& s, const Paint& paint, float soft = 1.0f);
void fillShape(Image& img, const Shape& s, Color c, float soft = 1.0f);
// Fills the shape lit from the top left: the rim within `bevel` pixels of the edge is lighter on
// the lit side and darker on the other, so flat shapes read as raised.
void fillBevelled(Image& img, const Shape& s, const Paint& paint, float bevel, float strength = 0.35f);
// Strokes the shape's edge with a line of the given width, centred on the edge.
void strokeShape(Image& img, const Shape& s, Color c, float width);

// Gaussian blur of every channel (premultiplied), radius in pixels.
Image blurred(const Image& src, float radius);
// The picture's alpha, coloured: for drop shadows and glows.
Image silhouette(const Image& src, Color c);
// Adds a `thickness`-pixel outline of colour c around every pixel with alpha >= threshold.
Image outlined(const Image& src, Color c, int thickness = 1, float threshold = 0.5f);
// Multiplies every pixel's colour by c (alpha kept).
void tint(Image& img, Color c);
// Adds grain: each pixel's brightness is shifted by noise of the given strength.
void addGrain(Image& img, uint64_t seed, float strength);
// Darkens toward the edges.
void vignette(Image& img, float strength);

}  // namespace gen
