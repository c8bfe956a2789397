#pragma once
// A loaded animation: frame surfaces with a display time each, and for sprite files and single
// PNGs an outline surface per frame for the red highlight. Sources: the game's own sprite files
// (".spr", 8-bit paletted), single PNGs, numbered PNG series, and surfaces made at run time.
//
// A picture that is missing or broken is reported (standard error and the log) and replaced by
// a visible placeholder frame, so the game goes on and never draws an unset frame.

#include <SDL.h>

#include <string>
#include <vector>

// What the numbers of a picture series in a database may be: series pictures are numbered with
// four digits, a frame shows for at most a minute, and a series holds at most kMaxSprFrames.
constexpr int kMaxSeriesFirst = 9999;
constexpr int kMaxFrameMs = 60000;

class HueTurns;

class Sprite {
public:
    Sprite();
    // Releases the frames, as freeFrames does.
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A sprite file, or a PNG when the path ends in ".png" exactly (then the palette, hue and
    // silhouette are ignored). Map graphics are stored at half size: the frames are doubled
    // unless noZoom. `palettePath` may be null or empty; a palette file's colours are shown by
    // every frame. `hueShift` in degrees, -1 for none. The white silhouette whitens frame 0
    // only. Files are opened by their path on disk, relative to the working folder.
    void loadSpr(const std::string& path, const char* palettePath, int hueShift, bool whiteSilhouette, bool noZoom);
    // What loadSpr(path, palettePath, hueShift, no silhouette, zoom) shows, made from `base`,
    // that file loaded with no palette and no hue shift at the same zoom: its frames recoloured
    // over the base's pixels, its outline surfaces shared (the base may be freed first).
    // `turns`, when given for the same hue shift, turns the palette once for many copies.
    void copyRecoloured(const Sprite& base, const char* palettePath, int hueShift, HueTurns* turns = nullptr);
    // One frame from a PNG of the virtual file system, with an outline.
    void loadPng(const std::string& path, bool doubled);
    // One frame per PNG named "%s%04d.png" (base, first + i); no outlines.
    void loadPngSeries(const std::string& basePath, int first, int count, Uint16 frameTimeMs, bool doubled);
    // One frame of 1000 ms that takes ownership of the surface; no outline.
    void fromSurface(SDL_Surface* surface);
    // Blits a frame whole onto g_screen; an index past either end is clamped, and a sprite
    // without frames draws nothing.
    void blitFrame(Sint16 x, Sint16 y, int frame);
    // For sprites drawn many times a frame: keeps a copy of each 8-bit frame in g_screen's pixel
    // format, its transparent pixels run-length encoded, which blitFrame draws instead. The
    // screen shows the same pixels, several times faster. A frame that cannot be copied (no
    // screen, no colour key, not 8-bit) is drawn as it is; freeFrames drops the copies.
    void keepScreenCopies();
    // The first row of a frame (clamped as blitFrame clamps) with a pixel that is not transparent:
    // where the figure's head is, whatever margin its picture leaves above it. 0 without frames,
    // the frame's height for a frame with nothing drawn.
    int topInkRow(int frame) const;
    // Frees every surface and table, empties the name and zeroes the size.
    void freeFrames();

    // The palette of the last frame read from a sprite file, after the hue shift.
    Uint8 palette[256][3];
    // The path the sprite was loaded from; empty for a sprite made from a surface.
    std::string name;
    // Set by the sprite cache: such sprites are dropped at every level change.
    Uint8 purgeOnLevelChange;
    std::vector<SDL_Surface*> frames;
    // One per frame: 8-bit surfaces two pixels wider and taller than the frames (index 1 red,
    // index 0 transparent); none for PNG series and surface sprites. Made the first time they
    // are asked for, since most sprites are never outlined on screen.
    const std::vector<SDL_Surface*>& outlines();
    // What outlines() returns once it has made them; a sprite built by hand may fill it itself.
    std::vector<SDL_Surface*> outlineFrames;
    Uint16 frameCount;
    // Milliseconds each frame is shown at animation speed 1.
    std::vector<Uint16> frameDelays;
    // Size of one frame in screen pixels, after doubling.
    Uint16 width;
    Uint16 height;

private:
    void addFrame(SDL_Surface* frame, Uint16 delayMs, bool withOutline);

    // One per frame once keepScreenCopies ran (null where a frame has none); empty otherwise.
    std::vector<SDL_Surface*> screenFrames_;
    // The frames whose pixels recoloured frames show, one reference held on each.
    std::vector<SDL_Surface*> pixelOwners_;
    // Frames past the last outline made get theirs from outlines().
    bool outlined_ = false;
    void addPlaceholderFrame(bool withOutline);
};

// Hue, saturation and lightness of a colour with channels 0..1; h in degrees [0, 360).
void rgbToHsl(float r, float g, float b, float* h, float* s, float* l);
void hslToRgb(float h, float s, float l, float* r, float* g, float* b);
// Turns one palette entry's hue by `shift` degrees; channels are truncated, not rounded.
void shiftHue(Uint8 rgb[3], int shift);

// Palettes turned by one hue shift, kept while many sprites are recoloured by it: the files of one
// creature mostly share a palette, which is then turned once instead of once a file.
class HueTurns {
public:
    explicit HueTurns(int hueShift) : hueShift_(hueShift) {}
    int hueShift() const { return hueShift_; }
    // Every colour of the palette shifted as shiftHue shifts it, in place.
    void turn(Uint8 palette[256][3]);

private:
    struct Turned {
        Uint8 from[256][3];
        Uint8 to[256][3];
    };
    int hueShift_;
    std::vector<Turned> known_;
};
