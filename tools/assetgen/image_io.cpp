/*
 * Turns pictures with float channels into PNG or JPG bytes in memory, and reduces them to palette
 * indices. Both kinds of PNG go through one libpng routine that differs only in the row layout and
 * the palette it is given. The reduction counts the opaque colours of all frames together, splits
 * them into groups, averages each group into a palette entry, and then maps every opaque pixel to
 * its nearest entry. Because the palette is shared, an index means the same colour in each frame.
 * No state is kept between calls.
 */
#include "image_io.h"

#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace gen {

namespace {

inline uint8_t toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Called by libpng, possibly many times for one picture, with the next piece of the file. The
// pointer is the `out` vector registered in writePng, and appending keeps the pieces in order.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but the function still has to be passed: given null, libpng may fall
// back on its own flush, which treats the io pointer as a FILE.
void pngFlush(png_structp) {}

// `rows` holds the lines from the top without padding, `rowBytes` each, and must fit `colourType`:
// four bytes a pixel for RGBA, one for a palette. `paletted` is null for RGBA.
Bytes writePng(int width, int height, int colourType, const std::vector<uint8_t>& rows, int rowBytes,
               const IndexedImage* paletted) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. A width or height of zero is one such
    // error. The caller then gets an empty result, never part of a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes{};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    // A low zlib level favours speed over size. The pixels do not depend on it, but the bytes of
    // every PNG do.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (paletted) {
        png_color palette[256];
        for (int i = 0; i < paletted->colours; ++i) {
            palette[i].red = paletted->palette[i].r;
            palette[i].green = paletted->palette[i].g;
            palette[i].blue = paletted->palette[i].b;
        }
        png_set_PLTE(png, info, palette, paletted->colours);
        // A tRNS chunk may be shorter than the palette, and the entries it leaves out are opaque,
        // so one zero is enough for index 0. Both chunks must be set before png_write_info, which
        // writes them.
        png_byte alpha[1] = {0};
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rows[static_cast<size_t>(y) * rowBytes]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The two vectors run in parallel: counts[i] is the number of pixels with colours[i]. Whatever
// reorders one must reorder the other.
struct Box {
    std::vector<uint32_t> colours;  // packed 0xRRGGBB, with multiplicity through `counts`
    std::vector<uint32_t> counts;
};

// k is 0 for red, 1 for green and 2 for blue: for 0x50a8f9 and k = 1 the shift is 8, which leaves
// 0xa8.
int channel(uint32_t c, int k) { return (c >> (16 - 8 * k)) & 255; }

// Median cut over a histogram of opaque colours; deterministic (stable sorts, fixed tie rules).
std::vector<Rgb8> medianCut(const std::map<uint32_t, uint32_t>& histogram, int maxColours) {
    std::vector<Rgb8> result;
    if (histogram.empty()) return result;
    // With few enough colours nothing is averaged, so the picture keeps its exact 8-bit colours,
    // in the map's ascending order.
    if (static_cast<int>(histogram.size()) <= maxColours) {
        for (auto& [c, n] : histogram) result.push_back(Rgb8{static_cast<uint8_t>(channel(c, 0)),
                                                             static_cast<uint8_t>(channel(c, 1)),
                                                             static_cast<uint8_t>(channel(c, 2))});
        return result;
    }
    std::vector<Box> boxes(1);
    for (auto& [c, n] : histogram) {
        boxes[0].colours.push_back(c);
        boxes[0].counts.push_back(n);
    }
    // Each pass replaces one box by two, so the count grows by one until it reaches the limit.
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box with the widest channel range weighted by its population.
        int best = -1, bestChannel = 0;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            uint64_t population = 0;
            for (uint32_t n : boxes[i].counts) population += n;
            for (int k = 0; k < 3; ++k) {
                int lo = 255, hi = 0;
                for (uint32_t c : boxes[i].colours) {
                    lo = std::min(lo, channel(c, k));
                    hi = std::max(hi, channel(c, k));
                }
                double weight = k == 1 ? 1.2 : 1.0;  // the eye is most sensitive to green
                // The square root keeps a crowded box from winning on population alone. With 400
                // pixels and a range of 100, red scores 2000 and green 2400.
                double score = (hi - lo) * weight * std::sqrt(static_cast<double>(population));
                // The strict comparison settles ties in favour of the earlier box, and within a
                // box the earlier channel, which keeps the result repeatable.
                if (score > bestScore) {
                    bestScore = score;
                    best = static_cast<int>(i);
                    bestChannel = k;
                }
            }
        }
        if (best < 0) break;
        Box& box = boxes[best];
        // Sorting indices instead of the colours leaves colours and counts paired.
        std::vector<size_t> order(box.colours.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return channel(box.colours[a], bestChannel) < channel(box.colours[b], bestChannel);
        });
        uint64_t total = 0;
        for (uint32_t n : box.counts) total += n;
        uint64_t acc = 0;
        size_t cut = 1;
        for (size_t i = 0; i < order.size(); ++i) {
            acc += box.counts[order[i]];
            // The cut falls where half of the pixels, not half of the colours, have been passed.
            // Sorted counts 5, 1, 1, 1 cut after the first colour. Counts 1, 1, 6 reach half only
            // at the last one, and the clamp pulls the cut back to 2 so that neither side is
            // empty.
            if (acc * 2 >= total) {
                cut = std::clamp<size_t>(i + 1, 1, order.size() - 1);
                break;
            }
        }
        Box a, b;
        for (size_t i = 0; i < order.size(); ++i) {
            Box& target = i < cut ? a : b;
            target.colours.push_back(box.colours[order[i]]);
            target.counts.push_back(box.counts[order[i]]);
        }
        // `box` refers to this very element, so both halves must be complete before it is
        // overwritten. The push_back may also move the vector, after which the reference is no
        // longer valid.
        boxes[best] = std::move(a);
        boxes.push_back(std::move(b));
    }
    // The mean is weighted by pixels: three of value 10 and one of value 50 give 20. n cannot be
    // zero, since each box keeps at least one colour and each colour was counted at least once.
    for (const Box& box : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = 0; i < box.colours.size(); ++i) {
            r += channel(box.colours[i], 0) * static_cast<double>(box.counts[i]);
            g += channel(box.colours[i], 1) * static_cast<double>(box.counts[i]);
            bl += channel(box.colours[i], 2) * static_cast<double>(box.counts[i]);
            n += box.counts[i];
        }
        result.push_back(Rgb8{static_cast<uint8_t>(std::lround(r / n)), static_cast<uint8_t>(std::lround(g / n)),
                              static_cast<uint8_t>(std::lround(bl / n))});
    }
    return result;
}

// Alpha is dropped. The histogram and the later lookup must both use this packing, or their keys
// would not agree.
uint32_t packOpaque(Color c) {
    return (static_cast<uint32_t>(toByte(c.r)) << 16) | (static_cast<uint32_t>(toByte(c.g)) << 8) | toByte(c.b);
}

}  // namespace

Bytes encodePng(const Image& img) {
    int w = img.width(), h = img.height();
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = img.get(x, y);
            uint8_t* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
            uint8_t a = toByte(c.a);
            // The test uses the rounded alpha, so a pixel at 0.001 is cleared too. Invisible
            // pixels thus carry no leftover colour into the file.
            p[0] = a ? toByte(c.r) : 0;
            p[1] = a ? toByte(c.g) : 0;
            p[2] = a ? toByte(c.b) : 0;
            p[3] = a;
        }
    return writePng(w, h, PNG_COLOR_TYPE_RGBA, rows, w * 4, nullptr);
}

// The indices are written as they stand, so each must be below `colours`, and `pixels` must hold
// width times height of them.
Bytes encodePalettedPng(const IndexedImage& img) {
    return writePng(img.width, img.height, PNG_COLOR_TYPE_PALETTE, img.pixels, img.width, &img);
}

Bytes encodeJpg(const Image& img, int quality) {
    int w = img.width(), h = img.height();
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler prints a message and ends the program on a fatal error, so there is no
    // failed result to return as there is for PNG.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from null and 0 makes libjpeg allocate the buffer itself and enlarge it as needed.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, so the wanted quality comes after them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = cinfo.next_scanline;
        for (int x = 0; x < w; ++x) {
            Color c = img.get(x, y);
            // A JPG has no alpha: transparent parts show black.
            row[x * 3] = toByte(c.r * c.a);
            row[x * 3 + 1] = toByte(c.g * c.a);
            row[x * 3 + 2] = toByte(c.b * c.a);
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. Destroying the compressor
    // does not release the buffer, hence the separate free.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

std::vector<IndexedImage> quantizeFrames(const std::vector<Image>& frames, int maxColours, float alphaThreshold) {
    // Index 0 is taken by transparency, so 255 is the most that fits a byte index and the 256
    // palette entries.
    maxColours = std::clamp(maxColours, 1, 255);
    std::map<uint32_t, uint32_t> histogram;
    for (const Image& img : frames)
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                Color c = img.get(x, y);
                // The same threshold test is repeated when pixels are mapped below, and the two
                // must agree. If no pixel passes, the palette is empty, `nearest` is never called,
                // and each result has index 0 alone.
                if (c.a >= alphaThreshold) ++histogram[packOpaque(c)];
            }
    std::vector<Rgb8> palette = medianCut(histogram, maxColours);
    std::map<uint32_t, uint8_t> lookup;
    // Remembers its answers across all frames, so each distinct colour is searched for once. The
    // distance weighs channels differently: being 10 off costs 300 in red, 400 in green and 200 in
    // blue. On a tie the lower index wins.
    auto nearest = [&](uint32_t c) -> uint8_t {
        auto it = lookup.find(c);
        if (it != lookup.end()) return it->second;
        int best = 0;
        long bestDist = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            long dr = channel(c, 0) - palette[i].r, dg = channel(c, 1) - palette[i].g, db = channel(c, 2) - palette[i].b;
            long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = static_cast<int>(i);
            }
        }
        uint8_t index = static_cast<uint8_t>(best + 1);
        lookup[c] = index;
        return index;
    };
    std::vector<IndexedImage> out;
    for (const Image& img : frames) {
        IndexedImage ix;
        ix.width = img.width();
        ix.height = img.height();
        ix.pixels.assign(static_cast<size_t>(ix.width) * ix.height, 0);
        ix.colours = static_cast<int>(palette.size()) + 1;
        // Entry 0 is the transparent colour; a game that converts the picture keys on that colour,
        // so no opaque entry may share it.
        ix.palette[0] = Rgb8{255, 0, 255};
        for (size_t i = 0; i < palette.size(); ++i) {
            ix.palette[i + 1] = palette[i];
            // Only the stored copy is nudged, to (254, 0, 255); the matching above still works
            // with the real colour.
            if (palette[i].r == 255 && palette[i].g == 0 && palette[i].b == 255) ix.palette[i + 1].r = 254;
        }
        for (int y = 0; y < ix.height; ++y)
            for (int x = 0; x < ix.width; ++x) {
                Color c = img.get(x, y);
                if (c.a >= alphaThreshold) ix.pixels[static_cast<size_t>(y) * ix.width + x] = nearest(packOpaque(c));
            }
        out.push_back(std::move(ix));
    }
    return out;
}

// One picture in gives exactly one result out, so element 0 exists even for a fully transparent
// picture.
IndexedImage quantize(const Image& img, int maxColours, float alphaThreshold) {
    return quantizeFrames(std::vector<Image>{img}, maxColours, alphaThreshold)[0];
}

}  // namespace gen
