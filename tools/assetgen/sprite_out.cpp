/*
 * Turns drawn frames into sprite, palette and numbered PNG output. Frames pass through
 * quantizeFrames, and encodeIndexedSprite packs the resulting indices and palettes into an SprFile
 * for encodeSprFile to serialise. Failure travels as an empty byte vector plus an error string,
 * which writeSprite reports instead of writing. encodePaletteFor repeats the same quantisation, so
 * its entries line up with the indices of a sprite encoded from the same frames.
 */
#include "sprite_out.h"

#include "engine/sprite_file.h"
#include "image_io.h"

#include <cstdio>

namespace gen {

Bytes encodeSprite(const SpriteFrames& sprite, std::string& error) {
    if (sprite.frames.empty()) {
        error = "no frames";
        return Bytes{};
    }
    return encodeIndexedSprite(quantizeFrames(sprite.frames), sprite.delays, error);
}

Bytes encodeIndexedSprite(const std::vector<IndexedImage>& indexed, const std::vector<int>& delays, std::string& error) {
    if (indexed.empty()) {
        error = "no frames";
        return Bytes{};
    }
    SprFile file;
    // The header takes its size from the first frame alone; later frames are not compared with it
    // here.
    file.width = static_cast<uint16_t>(indexed[0].width);
    file.height = static_cast<uint16_t>(indexed[0].height);
    for (size_t i = 0; i < indexed.size(); ++i) {
        SprFrame f;
        // A short delay list repeats its last value: {80, 120} over four frames gives 80, 120,
        // 120, 120. An empty list gives 100 for every frame.
        int delay = delays.empty() ? 100 : delays[std::min(i, delays.size() - 1)];
        f.delayMs = static_cast<uint16_t>(delay);
        for (int c = 0; c < 256; ++c) {
            f.palette[c * 3] = indexed[i].palette[static_cast<size_t>(c)].r;
            f.palette[c * 3 + 1] = indexed[i].palette[static_cast<size_t>(c)].g;
            f.palette[c * 3 + 2] = indexed[i].palette[static_cast<size_t>(c)].b;
        }
        f.pixels = indexed[i].pixels;
        file.frames.push_back(std::move(f));
    }
    std::string bytes;
    if (!encodeSprFile(file, bytes, error)) return Bytes{};
    return Bytes(bytes.begin(), bytes.end());
}

void writeSprite(Output& out, const std::string& path, const SpriteFrames& sprite) {
    std::string error;
    Bytes bytes = encodeSprite(sprite, error);
    if (bytes.empty()) {
        out.error(path + ": " + error);
        return;
    }
    out.write(path, bytes);
}

Bytes encodePaletteFor(const SpriteFrames& sprite, float hueShift) {
    std::vector<IndexedImage> indexed = quantizeFrames(sprite.frames);
    Bytes out(768, 0);
    // No frames yields 768 zero bytes, not an empty result, so callers get no failure signal.
    if (indexed.empty()) return out;
    for (int c = 0; c < 256; ++c) {
        Rgb8 p = indexed[0].palette[static_cast<size_t>(c)];
        Color col = shiftHsl(rgbf(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f), hueShift);
        // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5, then 128.
        out[static_cast<size_t>(c * 3)] = static_cast<uint8_t>(col.r * 255.0f + 0.5f);
        out[static_cast<size_t>(c * 3 + 1)] = static_cast<uint8_t>(col.g * 255.0f + 0.5f);
        out[static_cast<size_t>(c * 3 + 2)] = static_cast<uint8_t>(col.b * 255.0f + 0.5f);
    }
    return out;
}

void writeSeries(Output& out, const std::string& base, int first, const std::vector<Image>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", first + static_cast<int>(i));
        out.writePng(base + number + ".png", frames[i]);
    }
}

}  // namespace gen
