/*
 * Draws antialiased pictures on the CPU into float RGBA images. A shape is a signed distance
 * function, negative inside, with a bounding box, and a paint is a function from position to
 * colour. Shapes are combined and moved by arithmetic on distances before any pixel is touched;
 * filling then walks the box, turns the distance at each pixel centre into coverage and blends the
 * paint by it. Pixel arrays hold colour multiplied by alpha, which is what lets drawing, resizing
 * and blurring work on the stored numbers directly. Filters either return a new image or change
 * the given one.
 */
#include "canvas.h"

#include "rng.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

Color rgb(uint32_t hex, float alpha) {
    // Takes 0xRRGGBB: 0xFF8000 gives 1, about 0.502 and 0.
    return Color{((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

Color rgbf(float r, float g, float b, float a) { return Color{r, g, b, a}; }

Color mix(Color a, Color b, float t) {
    // Alpha is mixed like the colours, and t is not clamped, so callers keep it in 0 to 1.
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaled(Color c, float f) { return Color{clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a}; }

Color withAlpha(Color c, float alpha) { return Color{c.r, c.g, c.b, alpha}; }

// Goes to hue, saturation and lightness and back, keeping alpha. A grey has mx equal to mn, so its
// saturation is 0 and it stays grey whatever satFactor is.
Color shiftHsl(Color c, float hueDegrees, float satFactor, float lightAdd) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float l = (mx + mn) / 2, h = 0, s = 0;
    if (mx > mn) {
        float d = mx - mn;
        s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
        // When red is largest the quotient lies between -1 and 1; adding 6 keeps fmod's argument
        // positive, so a slightly bluish red gets a hue near 360 and not below 0.
        if (mx == c.r) h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g) h = 60 * ((c.b - c.r) / d + 2);
        else h = 60 * ((c.r - c.g) / d + 4);
    }
    // The 720 keeps the sum positive for shifts down to two full turns back: hue 10 shifted by -30
    // gives 700, then 340.
    h = std::fmod(h + hueDegrees + 720, 360.0f);
    s = clamp01(s * satFactor);
    l = clamp01(l + lightAdd);
    // q and p are the highest and lowest channel levels. Red shifted by 120 degrees has q 1 and p
    // 0, and the three reads below, a third of a turn apart, give 0, 1, 0: green.
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    auto channel = [&](float t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0f / 6) return p + (q - p) * 6 * t;
        if (t < 0.5f) return q;
        if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
        return p;
    };
    float k = h / 360;
    return Color{channel(k + 1.0f / 3), channel(k), channel(k - 1.0f / 3), c.a};
}

// The width is widened before multiplying, so a large picture does not overflow int. The parameter
// hides the method of the same name, hence the this pointer.
Image::Image(int width, int height, Color fill) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4) {
    this->fill(fill);
}

void Image::fill(Color c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) set(x, y, c);
}

void Image::fillRect(int x, int y, int w, int h, Color c) {
    // The rectangle is clipped to the image first. Blending, unlike fill, lets a translucent
    // colour keep what lies beneath.
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) blend(i, j, c);
}

// Source over destination on premultiplied pixels, so opacity scales the colour as well as the
// alpha. A source alpha of 0.5 at opacity 0.5 covers 0.25 and keeps 0.75 of what was there. Parts
// outside the target are skipped, so x and y may be negative.
void Image::draw(const Image& src, int x, int y, float opacity) {
    for (int j = 0; j < src.h_; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= h_) continue;
        for (int i = 0; i < src.w_; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= w_) continue;
            const float* s = &src.px_[(static_cast<size_t>(j) * src.w_ + i) * 4];
            float a = s[3] * opacity;
            if (a <= 0) continue;
            float* d = &px_[(static_cast<size_t>(ty) * w_ + tx) * 4];
            float k = 1 - a;
            d[0] = s[0] * opacity + d[0] * k;
            d[1] = s[1] * opacity + d[1] * k;
            d[2] = s[2] * opacity + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

// Copies all four channels without blending, so transparent source pixels erase the target.
void Image::paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) {
            int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            for (int k = 0; k < 4; ++k)
                px_[(static_cast<size_t>(ty) * w_ + tx) * 4 + k] = src.px_[(static_cast<size_t>(j) * src.w_ + i) * 4 + k];
        }
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            // Where the window reaches past the source, the result keeps the default fill of a new
            // image.
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            for (int k = 0; k < 4; ++k)
                out.px_[(static_cast<size_t>(j) * w + i) * 4 + k] = px_[(static_cast<size_t>(sy) * w_ + sx) * 4 + k];
        }
    return out;
}

Image Image::flippedX() const {
    Image out(w_, h_);
    for (int j = 0; j < h_; ++j)
        for (int i = 0; i < w_; ++i)
            for (int k = 0; k < 4; ++k)
                out.px_[(static_cast<size_t>(j) * w_ + (w_ - 1 - i)) * 4 + k] = px_[(static_cast<size_t>(j) * w_ + i) * 4 + k];
    return out;
}

// Averages when neither side grows, and interpolates otherwise, even if one side shrinks. Because
// colour is premultiplied, fully transparent pixels add no colour of their own to their
// neighbours.
Image Image::resized(int w, int h) const {
    Image out(w, h);
    // An empty source has nothing to sample, and the clamps below would get an upper bound of -1.
    if (w_ == 0 || h_ == 0) return out;
    if (w <= w_ && h <= h_) {
        // Area average: each target pixel takes the mean of the source area it covers.
        float sx = static_cast<float>(w_) / w, sy = static_cast<float>(h_) / h;
        for (int j = 0; j < h; ++j) {
            // From 3 columns to 2 each target covers 1.5: the first takes column 0 with weight 1
            // and column 1 with weight 0.5, then divides by the total of 1.5.
            float y0 = j * sy, y1 = (j + 1) * sy;
            for (int i = 0; i < w; ++i) {
                float x0 = i * sx, x1 = (i + 1) * sx;
                float acc[4] = {0, 0, 0, 0}, total = 0;
                for (int yy = static_cast<int>(y0); yy < std::min(h_, static_cast<int>(std::ceil(y1))); ++yy) {
                    float wy = std::min(y1, yy + 1.0f) - std::max(y0, static_cast<float>(yy));
                    for (int xx = static_cast<int>(x0); xx < std::min(w_, static_cast<int>(std::ceil(x1))); ++xx) {
                        float wx = std::min(x1, xx + 1.0f) - std::max(x0, static_cast<float>(xx));
                        float wgt = wx * wy;
                        const float* p = &px_[(static_cast<size_t>(yy) * w_ + xx) * 4];
                        for (int k = 0; k < 4; ++k) acc[k] += p[k] * wgt;
                        total += wgt;
                    }
                }
                for (int k = 0; k < 4; ++k) out.px_[(static_cast<size_t>(j) * w + i) * 4 + k] = total > 0 ? acc[k] / total : 0;
            }
        }
        return out;
    }
    // Bilinear: the source columns and weights of each target column are the same on every row.
    std::vector<int> xs0(static_cast<size_t>(w)), xs1(static_cast<size_t>(w));
    std::vector<float> txs(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        // The halves align pixel centres and not corners. From 2 columns to 4, target 1 maps to
        // 1.5 * 2 / 4 - 0.5 = 0.25, a quarter of the way from column 0 to column 1.
        float fx = (i + 0.5f) * w_ / w - 0.5f;
        xs0[static_cast<size_t>(i)] = std::clamp(static_cast<int>(std::floor(fx)), 0, w_ - 1);
        // The last column has no right neighbour and serves as its own.
        xs1[static_cast<size_t>(i)] = std::min(xs0[static_cast<size_t>(i)] + 1, w_ - 1);
        txs[static_cast<size_t>(i)] = clamp01(fx - std::floor(fx));
    }
    for (int j = 0; j < h; ++j) {
        float fy = (j + 0.5f) * h_ / h - 0.5f;
        int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, h_ - 1), y1 = std::min(y0 + 1, h_ - 1);
        float ty = clamp01(fy - std::floor(fy));
        const float* row0 = &px_[static_cast<size_t>(y0) * w_ * 4];
        const float* row1 = &px_[static_cast<size_t>(y1) * w_ * 4];
        float* dst = &out.px_[static_cast<size_t>(j) * w * 4];
        for (int i = 0; i < w; ++i) {
            const float* a = row0 + xs0[static_cast<size_t>(i)] * 4;
            const float* b = row0 + xs1[static_cast<size_t>(i)] * 4;
            const float* c = row1 + xs0[static_cast<size_t>(i)] * 4;
            const float* d = row1 + xs1[static_cast<size_t>(i)] * 4;
            float tx = txs[static_cast<size_t>(i)];
            for (int k = 0; k < 4; ++k) dst[i * 4 + k] = (a[k] + (b[k] - a[k]) * tx) * (1 - ty) + (c[k] + (d[k] - c[k]) * tx) * ty;
        }
    }
    return out;
}

// Repeats each pixel n by n times without smoothing: with n = 3, targets 0 to 2 all read source 0.
Image Image::enlarged(int n) const {
    Image out(w_ * n, h_ * n);
    for (int j = 0; j < out.h_; ++j)
        for (int i = 0; i < out.w_; ++i)
            for (int k = 0; k < 4; ++k)
                out.px_[(static_cast<size_t>(j) * out.w_ + i) * 4 + k] = px_[(static_cast<size_t>(j / n) * w_ + i / n) * 4 + k];
    return out;
}

// ---- shapes

Shape circle(float cx, float cy, float r) {
    // The function captures by value, here and in the shapes below, because a Shape is used after
    // the arguments are gone.
    return Shape{[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    return Shape{[=](float x, float y) {
                     // Scaled-circle distance, corrected by the gradient length: close enough
                     // near the edge, which is all the antialiasing needs.
                     float nx = (x - cx) / rx, ny = (y - cy) / ry;
                     float k = std::sqrt(nx * nx + ny * ny);
                     // At the centre the gradient is 0 and k would be a divisor, so the depth to
                     // the nearer side is returned directly.
                     if (k < 1e-6f) return -std::min(rx, ry);
                     float gx = nx / (rx * k), gy = ny / (ry * k);
                     float g = std::sqrt(gx * gx + gy * gy);
                     // Turns the scaled distance back into pixels: radii 10 and 5 with a point 12
                     // to the right give k 1.2 and g 0.1, hence 2.
                     return (k - 1) / std::max(g, 1e-6f);
                 },
                 cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    // A larger radius would make the inner box below negative in size.
    radius = std::min(radius, std::min(hw, hh));
    return Shape{[=](float px, float py) {
                     // Measures from an inner box shrunk by the radius. At the centre of a 20 by
                     // 10 box with radius 2, qx is -8 and qy is -3, so the result is -3 - 2 = -5,
                     // the depth to the nearest side.
                     float qx = std::fabs(px - cx) - (hw - radius), qy = std::fabs(py - cy) - (hh - radius);
                     float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                     return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
                 },
                 x, y, x + w, y + h};
}

Shape rect(float x, float y, float w, float h) { return roundRect(x, y, w, h, 0); }

Shape capsule(float x1, float y1, float x2, float y2, float r) {
    return Shape{[=](float px, float py) {
                     float dx = x2 - x1, dy = y2 - y1;
                     float len2 = dx * dx + dy * dy;
                     // t is the nearest point along the segment, held between its ends, which is
                     // what rounds them. Equal end points give t 0 and so a plain circle.
                     float t = len2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / len2, 0.0f, 1.0f) : 0;
                     return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy)) - r;
                 },
                 std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r, std::max(y1, y2) + r};
}

Shape taperedCapsule(float x1, float y1, float r1, float x2, float y2, float r2) {
    // The box uses the larger radius at both ends, which is enough since the radius runs linearly
    // from r1 to r2.
    float rm = std::max(r1, r2);
    return Shape{[=](float px, float py) {
                     float dx = x2 - x1, dy = y2 - y1;
                     float len2 = dx * dx + dy * dy;
                     float t = len2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / len2, 0.0f, 1.0f) : 0;
                     return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy)) - (r1 + (r2 - r1) * t);
                 },
                 std::min(x1, x2) - rm, std::min(y1, y2) - rm, std::max(x1, x2) + rm, std::max(y1, y2) + rm};
}

// Points come as x, y pairs, and a lone last number is ignored. The list is copied into the shape,
// so the caller's vector may go away.
Shape polygon(const std::vector<float>& xy) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        x0 = std::min(x0, xy[i]);
        x1 = std::max(x1, xy[i]);
        y0 = std::min(y0, xy[i + 1]);
        y1 = std::max(y1, xy[i + 1]);
    }
    std::vector<float> pts = xy;
    return Shape{[pts](float px, float py) {
                     size_t n = pts.size() / 2;
                     float d = 1e9f;
                     bool inside = false;
                     // j trails i by one and starts at the last point, so the closing edge is
                     // included.
                     for (size_t i = 0, j = n - 1; i < n; j = i++) {
                         float ax = pts[2 * j], ay = pts[2 * j + 1], bx = pts[2 * i], by = pts[2 * i + 1];
                         float ex = bx - ax, ey = by - ay;
                         float len2 = ex * ex + ey * ey;
                         float t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0f, 1.0f) : 0;
                         d = std::min(d, std::hypot(px - (ax + t * ex), py - (ay + t * ey)));
                         // Counts edges crossed to the right of the point; an odd number means
                         // inside. The uneven comparison counts a shared corner once and skips
                         // level edges, so by - ay is never 0 in the division.
                         if (((ay > py) != (by > py)) && (px < (bx - ax) * (py - ay) / (by - ay) + ax)) inside = !inside;
                     }
                     return inside ? -d : d;
                 },
                 x0, y0, x1, y1};
}

// The band is centred on r: radius 10 with thickness 4 covers 8 to 12.
Shape ring(float cx, float cy, float r, float thickness) {
    return Shape{[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thickness / 2; },
                 cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness};
}

// The smaller distance wins, so a point inside either shape is inside the result. Minimum and
// maximum also keep the rule that a distance changes by at most one per pixel, on which filling
// relies.
Shape unite(const Shape& a, const Shape& b) {
    auto da = a.dist, db = b.dist;
    return Shape{[=](float x, float y) { return std::min(da(x, y), db(x, y)); }, std::min(a.x0, b.x0),
                 std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Negating b's distance turns it inside out, so only what lies outside b remains. The result
// cannot exceed a, so a's box serves.
Shape subtract(const Shape& a, const Shape& b) {
    auto da = a.dist, db = b.dist;
    return Shape{[=](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape intersect(const Shape& a, const Shape& b) {
    auto da = a.dist, db = b.dist;
    return Shape{[=](float x, float y) { return std::max(da(x, y), db(x, y)); }, std::max(a.x0, b.x0),
                 std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A negative grow shrinks the shape, and the box shrinks with it.
Shape offset(const Shape& a, float grow) {
    auto da = a.dist;
    return Shape{[=](float x, float y) { return da(x, y) - grow; }, a.x0 - grow, a.y0 - grow, a.x1 + grow, a.y1 + grow};
}

// Turning by 90 degrees takes a point to the right of the centre to one at greater y. The new box
// encloses the four turned corners, so it can be larger than the shape needs.
Shape rotated(const Shape& a, float degrees, float cx, float cy) {
    float rad = degrees * 3.14159265f / 180, c = std::cos(rad), s = std::sin(rad);
    auto da = a.dist;
    // Bounding box of the rotated corners.
    float xs[4] = {a.x0, a.x1, a.x0, a.x1}, ys[4] = {a.y0, a.y0, a.y1, a.y1};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        float rx = cx + (xs[i] - cx) * c - (ys[i] - cy) * s, ry = cy + (xs[i] - cx) * s + (ys[i] - cy) * c;
        x0 = std::min(x0, rx);
        x1 = std::max(x1, rx);
        y0 = std::min(y0, ry);
        y1 = std::max(y1, ry);
    }
    return Shape{[=](float x, float y) {
                     // The query point is turned back by the same angle and looked up in the
                     // unturned shape, hence the opposite signs from the corners above.
                     float ux = cx + (x - cx) * c + (y - cy) * s, uy = cy - (x - cx) * s + (y - cy) * c;
                     return da(ux, uy);
                 },
                 x0, y0, x1, y1};
}

Shape translated(const Shape& a, float dx, float dy) {
    auto da = a.dist;
    return Shape{[=](float x, float y) { return da(x - dx, y - dy); }, a.x0 + dx, a.y0 + dy, a.x1 + dx, a.y1 + dy};
}

// ---- paints

Paint solid(Color c) {
    return [c](float, float) { return c; };
}

Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        // Position along the line, held at the end colours beyond it: from x 0 to 10, x 2.5 gives
        // 0.25. Equal end points give c0 everywhere.
        float t = len2 > 0 ? clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0;
        return mix(c0, c1, t);
    };
}

Paint radial(float cx, float cy, float r, Color inner, Color outer) {
    // Beyond r the outer colour continues without end.
    return [=](float x, float y) { return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

// ---- filling

namespace {

// Walks the shape's bounding box in 8 x 8 blocks: the distance at a block's centre bounds the
// distance of all its pixels (distances change by at most one pixel per pixel), so blocks far
// outside are skipped and blocks deep inside need no per-pixel distance.
template <typename PixelFn>
void forEachCovered(const Image& img, const Shape& s, float margin, PixelFn fn) {
    int x0 = std::max(0, static_cast<int>(std::floor(s.x0 - margin - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(s.y0 - margin - 1)));
    int x1 = std::min(img.width() - 1, static_cast<int>(std::ceil(s.x1 + margin + 1)));
    int y1 = std::min(img.height() - 1, static_cast<int>(std::ceil(s.y1 + margin + 1)));
    const int B = 8;
    // Half the diagonal of a block, plus the margin, plus slack: with margin 1 this is 5.6576 + 1
    // + 1.5 = 8.1576. A shape whose distance changes faster than one per pixel could have visible
    // blocks skipped.
    const float reach = B * 0.7072f + margin + 1.5f;
    for (int by = y0; by <= y1; by += B)
        for (int bx = x0; bx <= x1; bx += B) {
            int ex = std::min(x1, bx + B - 1), ey = std::min(y1, by + B - 1);
            // ex and ey are inclusive, so the 1 is needed to reach the middle: a block from 0 to 7
            // has its centre at 4.
            float cd = s.dist((bx + ex + 1) * 0.5f, (by + ey + 1) * 0.5f);
            if (cd > reach) continue;
            bool deep = cd < -reach;
            for (int y = by; y <= ey; ++y)
                for (int x = bx; x <= ex; ++x) fn(x, y, deep);
        }
}

}  // namespace

void fillShape(Image& img, const Shape& s, const Paint& paint, float soft) {
    forEachCovered(img, s, soft, [&](int x, int y, bool deep) {
        float px = x + 0.5f, py = y + 0.5f;
        // Coverage falls from 1 to 0 across a band of width soft centred on the edge: with soft 1
        // from -0.5 to 0.5, with soft 4 from -2 to 2, and 0.5 on the edge itself. soft must be
        // above 0.
        float cov = deep ? 1.0f : clamp01(0.5f - s.dist(px, py) / soft);
        if (cov > 0) img.blend(x, y, paint(px, py), cov);
    });
}

void fillShape(Image& img, const Shape& s, Color c, float soft) { fillShape(img, s, solid(c), soft); }

void fillBevelled(Image& img, const Shape& s, const Paint& paint, float bevel, float strength) {
    const float lx = -0.7071f, ly = -0.7071f;
    forEachCovered(img, s, 1.0f, [&](int x, int y, bool deep) {
        float px = x + 0.5f, py = y + 0.5f;
        // The -100 saves a distance call: it gives full coverage and fails the rim test below.
        float d = deep && bevel < 5.0f ? -100.0f : s.dist(px, py);
        float cov = clamp01(0.5f - d);
        if (cov <= 0) return;
        Color c = paint(px, py);
        if (-d < bevel) {
            // The outward normal is the distance gradient; a rim facing the light is lit.
            float gx = s.dist(px + 0.5f, py) - s.dist(px - 0.5f, py);
            float gy = s.dist(px, py + 0.5f) - s.dist(px, py - 0.5f);
            float gl = std::sqrt(gx * gx + gy * gy);
            // Where the distances on both sides match, as on a ridge, there is no direction to
            // shade by and the paint stays as it is.
            if (gl > 1e-5f) {
                float facing = -(gx * lx + gy * ly) / gl;  // 1 when the rim faces the light
                // Fades the effect with depth, from 1 at the edge to 0 at the bevel's width: depth
                // 1 in a bevel of 4 gives 0.75.
                float rim = 1 - std::max(0.0f, -d) / bevel;
                float k = 1 + facing * strength * rim;
                // Multiplying cannot brighten black, so a quarter of the gain is also added: k 1.4
                // adds 0.1.
                float lift = k > 1 ? (k - 1) * 0.25f : 0;
                c = Color{clamp01(c.r * k + lift), clamp01(c.g * k + lift), clamp01(c.b * k + lift), c.a};
            }
        }
        img.blend(x, y, c, cov);
    });
}

// The absolute distance makes a band on both sides of the outline: width 3 covers 1.5 inside and
// 1.5 outside. The box grows so that the outer half is not cut off.
void strokeShape(Image& img, const Shape& s, Color c, float width) {
    auto d = s.dist;
    float hw = width / 2;
    Shape edge{[=](float x, float y) { return std::fabs(d(x, y)) - hw; }, s.x0 - width, s.y0 - width, s.x1 + width,
               s.y1 + width};
    fillShape(img, edge, c);
}

// ---- filters

Image blurred(const Image& src, float radius) {
    // The radius is the standard deviation of the bell curve and a divisor below, so 0 or less
    // returns a copy.
    if (radius <= 0) return src;
    // The kernel stops at 2.5 deviations: radius 2 gives r 5 and 11 weights.
    int r = static_cast<int>(std::ceil(radius * 2.5f));
    std::vector<float> kernel(2 * r + 1);
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += kernel[i + r] = std::exp(-(i * i) / (2 * radius * radius));
    // Weights that sum to 1 keep an even area at its level.
    for (float& k : kernel) k /= sum;
    int w = src.width(), h = src.height();
    const std::vector<float>& in = src.data();
    // A row pass goes here and a column pass reads it, which costs two short sums per pixel
    // instead of a square one. Writing over the source would feed blurred values into later sums.
    std::vector<float> tmp(in.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                int xx = x + i;
                // Positions outside add nothing and the weights are not rescaled, so the picture
                // fades towards transparent at its borders.
                if (xx < 0 || xx >= w) continue;
                const float* p = &in[(static_cast<size_t>(y) * w + xx) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * kernel[i + r];
            }
            for (int k = 0; k < 4; ++k) tmp[(static_cast<size_t>(y) * w + x) * 4 + k] = acc[k];
        }
    Image out(w, h);
    std::vector<float>& o = out.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                int yy = y + i;
                if (yy < 0 || yy >= h) continue;
                const float* p = &tmp[(static_cast<size_t>(yy) * w + x) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * kernel[i + r];
            }
            for (int k = 0; k < 4; ++k) o[(static_cast<size_t>(y) * w + x) * 4 + k] = acc[k];
        }
    return out;
}

Image silhouette(const Image& src, Color c) {
    Image out(src.width(), src.height());
    // Keeps only the shape of the source: each alpha is scaled by that of c, so 0.5 with 0.5 gives
    // 0.25.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) out.set(x, y, withAlpha(c, src.get(x, y).a * c.a));
    return out;
}

// The result has the size of the source, so an outline that would pass the border is cut there.
// Pixels at or above the threshold get no outline of their own.
Image outlined(const Image& src, Color c, int thickness, float threshold) {
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            if (src.get(x, y).a >= threshold) continue;
            bool near = false;
            for (int dy = -thickness; dy <= thickness && !near; ++dy)
                for (int dx = -thickness; dx <= thickness && !near; ++dx) {
                    // Limits the search to a diamond: thickness 2 reaches (2, 0) and (1, 1) but
                    // not (2, 1).
                    if (std::abs(dx) + std::abs(dy) > thickness) continue;
                    // Near the border this asks for positions outside the image, so it depends on
                    // get accepting them.
                    if (src.get(x + dx, y + dy).a >= threshold) near = true;
                }
            if (near) out.set(x, y, c);
        }
    // Drawn last, so faint edge pixels below the threshold blend over the outline colour and leave
    // no gap.
    out.draw(src, 0, 0);
    return out;
}

// Multiplies channel by channel, so white leaves the picture unchanged and black turns it black;
// alpha stays.
void tint(Image& img, Color c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color p = img.get(x, y);
            if (p.a <= 0) continue;
            img.set(x, y, Color{p.r * c.r, p.g * c.g, p.b * c.b, p.a});
        }
}

void addGrain(Image& img, uint64_t seed, float strength) {
    Rng rng(seed);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Drawn before the transparency test, so each position gets the same number whichever
            // other pixels are transparent. One n for all three channels changes brightness and
            // does not add coloured specks.
            float n = static_cast<float>(rng.unit() - 0.5) * 2 * strength;
            Color p = img.get(x, y);
            if (p.a <= 0) continue;
            img.set(x, y, Color{clamp01(p.r + n), clamp01(p.g + n), clamp01(p.b + n), p.a});
        }
}

void vignette(Image& img, float strength) {
    float cx = img.width() / 2.0f, cy = img.height() / 2.0f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float dx = (x - cx) / cx, dy = (y - cy) / cy;
            // In a corner dx and dy are both about 1 in size, so the full strength applies;
            // halfway along a side it is half of that, and the centre is untouched.
            float k = 1 - strength * clamp01((dx * dx + dy * dy) * 0.5f);
            img.set(x, y, scaled(img.get(x, y), k));
        }
}

}  // namespace gen
