// Title menus, the start-up configuration window, the menu frame, the load-game menu and the
// new-game screens (difficulty, skills, name), the credits and the tutorial menu.

#include "modules.h"
#include "rng.h"
#include "scene.h"
#include "ui_style.h"

#include <cmath>

namespace gen {

namespace {

// Draws the pictures for menus, dialogs and the start-up window, then registers them as jobs in a
// Catalogue. The helpers in the unnamed namespace return finished images, and addMenuAssets ties
// them to output paths, either by passing a function itself or through a lambda that fixes its
// arguments. Several pictures belong together: a panel holds empty wells sized for marks, slider
// parts or icons, so resizing one usually means changing its partner. Coordinates are pixels from
// the top left, and later draws cover earlier ones, so the order of calls inside a helper is part
// of the result.
Image stoneTile() { return stoneBlocks(256, 256, 11, 42, rgb(0x5a534c), true); }

Image paintingFrame() {
    // A carved frame around the 800 x 600 pictures that menus show in the middle of the screen.
    const int border = 28, w = 800 + 2 * border, h = 600 + 2 * border;
    // With a 28-pixel border the image is 856 x 656, which leaves an opening of exactly 800 x 600
    // starting at (28, 28). Whoever places a picture in the frame has to offset it by the border.
    Image img(w, h);
    Image shadow(w, h);
    // The shadow is a full sheet, not a ring, so it also darkens the opening. The middle of this
    // image is therefore not clear, and a picture has to be drawn over the frame, not under it.
    fillShape(shadow, rect(6, 8, w - 8, h - 8), rgb(0x000000, 0.7f), 6);
    img.draw(blurred(shadow, 5), 0, 0);
    Image wood = woodPlanks(w, h, 5, 9, rgb(0x5b3a20));
    Image band(w, h);
    // Subtracting the inner rectangle turns the sheet into a band. The fill looks up the plank
    // picture at the same pixel position, so the grain runs on unbroken from one side of the frame
    // to the next.
    fillShape(band, subtract(rect(0, 0, w, h), rect(border, border, w - 2 * border, h - 2 * border)),
              [&](float x, float y) { return wood.get(static_cast<int>(x), static_cast<int>(y)); });
    img.draw(band, 0, 0);
    bronzeFrame(img, 0, 0, w, h, 9, 4);
    bronzeFrame(img, border - 7, border - 7, w - 2 * (border - 7), h - 2 * (border - 7), 7, 2);
    // 14 is half the 28-pixel border, which centres the studs on the corners of the band. A
    // different border width needs a different number here.
    for (float cx : {14.0f, w - 14.0f})
        for (float cy : {14.0f, h - 14.0f}) cornerStud(img, cx, cy, 8);
    return img;
}

Image topBarTile() {
    Image img(128, 40);
    Image metal = metalPlate(128, 40, 3, rgb(0x4a3a28));
    img.draw(metal, 0, 0);
    fillShape(img, rect(0, 0, 128, 3), rgb(0xf0cf7a, 0.8f));
    fillShape(img, rect(0, 34, 128, 2), rgb(0xb8862b));
    fillShape(img, rect(0, 36, 128, 4), rgb(0x000000, 0.6f));
    // The studs stand 64 pixels apart, half the tile's width. When tiles are laid side by side the
    // next stud falls at 128 + 16 = 144, again 64 after the one at 80, so the spacing stays even
    // across the joins.
    for (float x : {16.0f, 80.0f}) cornerStud(img, x, 18, 4);
    return img;
}

// The game's name, drawn over the top-left corner of the title painting.
Image titleText() {
    Image img(660, 190);
    TextStyle big = goldTitle(84);
    big.outlineWidth = 3;
    big.shadowBlur = 4;
    big.shadowDx = 4;
    big.shadowDy = 6;
    drawTextCentred(img, "Murkdelve", 330, 78, big);
    // The subtitle starts from the gold style but swaps both gradient colours for pale ones and
    // drops the bold, so that it stays quieter than the name above it.
    TextStyle sub = goldTitle(22);
    sub.bold = false;
    sub.top = rgb(0xe8dcc0);
    sub.bottom = rgb(0xb8a888);
    drawTextCentred(img, "Ten Levels Down to Lord Vashkel", 330, 152, sub);
    return img;
}

// A main-menu entry: the word on a plate that glows when the mouse is over it.
Image menuEntry(const std::string& label, bool lit) {
    // Both states share one 248 x 40 canvas and one text position, so swapping the pictures does
    // not move the word. The unlit version has no plate at all: around the letters it stays
    // transparent.
    Image img(248, 40);
    if (lit) {
        Image plate(248, 40);
        fillShape(plate, roundRect(4, 3, 240, 34, 12), linear(0, 0, rgb(0x6a4a1e, 0.85f), 0, 40, rgb(0x3a2508, 0.85f)));
        strokeShape(plate, roundRect(4, 3, 240, 34, 12), rgb(0xffd67a, 0.9f), 1.5f);
        img.draw(plate, 0, 0);
        // The glow fades to zero alpha at 110 pixels from the centre, which is also the ellipse's
        // half width, so it has no visible edge at the left and right. It lies over the plate and
        // under the word, which is drawn last.
        fillShape(img, ellipse(124, 20, 110, 16), radial(124, 20, 110, rgb(0xffe8a0, 0.25f), rgb(0xffe8a0, 0)));
    }
    TextStyle st = buttonLabel(22, lit ? 1 : 0);
    drawTextCentred(img, label, 124, 20, st, 230);
    return img;
}

// Only the backing and its heading are drawn here; the entries are separate pictures made by
// menuEntry. The divider runs from x = 40 to 320, centred under the heading at 180.
Image mainMenuPanel() {
    Image img = panel(360, 384, 71, PanelFill::Slate, 10, 14);
    divider(img, 40, 50, 280);
    drawTextCentred(img, "~ Descend ~", 180, 32, goldTitle(18));
    return img;
}

// The message-dialog background: a parchment sheet in a bronze frame.
Image alertPanel(int w, int h, uint32_t seed) { return panel(w, h, seed, PanelFill::Parchment, 9, 12); }

// Builds a Back or Done button from a plain plate, an arrow and a word placed separately. The
// state picks the look: 1 is lit, 2 shifts the word as if pressed, and 3 has a greyed arrow.
Image cornerButton(const std::string& label, bool forward, int state) {
    Image img(128, 64);
    // The plate is made with an empty label because the word sits off centre to leave room for the
    // arrow. At (8, 10) the 112 x 44 plate has equal margins left and right, and above and below.
    Image base = button(112, 44, "", state);
    img.draw(base, 8, 10);
    // An arrow beside the word.
    float ax = forward ? 100.0f : 28.0f, dir = forward ? 1.0f : -1.0f;
    Color arrowColour = state == 1 ? rgb(0xffe9a8) : state == 3 ? rgb(0x8a8278) : rgb(0xe0b458);
    // Multiplying by dir mirrors the triangle. Forward gives x = 93, 107, 93, pointing right;
    // backward gives 35, 21, 35, pointing left.
    Shape arrow = polygon({ax - 7 * dir, 22, ax + 7 * dir, 32, ax - 7 * dir, 42});
    fillShape(img, translated(arrow, 1, 1.5f), rgb(0x000000, 0.6f));
    fillBevelled(img, arrow, solid(arrowColour), 2, 0.4f);
    // The two text centres mirror each other about x = 64, on the side away from the arrow. A word
    // 70 pixels wide on the forward button spans 21 to 91 and so stops just short of the arrow at
    // 93.
    float tx = forward ? 56.0f : 72.0f;
    drawTextCentred(img, label, tx + (state == 2 ? 1 : 0), 32 + (state == 2 ? 1 : 0), buttonLabel(18, state), 70);
    return img;
}

// The choices are painted as fixed text beside empty wells. The marks that show the current choice
// are separate pictures from bigMark, so this panel needs no version per setting.
Image difficultyPanel() {
    const int w = 596, h = 424;
    Image img = panel(w, h, 72, PanelFill::Parchment, 9, 12);
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {{"Gentle Descent", "For the curious: kinder foes, more forgiving wounds."},
                        {"Steady Descent", "The dungeon as it was meant to be."},
                        {"Perilous Descent", "For the bold: fierce foes and scarce mercy."}};
    for (int i = 0; i < 3; ++i) {
        // Rows are 72 pixels apart, at y = 88, 160 and 232. The wells are 56 high, which leaves 16
        // between them; the last one ends at 287, above the divider at 304.
        float y = 88.0f + 72 * i;
        inset(img, 112, y - 1, 60, 56, 8, rgb(0x3a2a1a));
        drawTextAt(img, rows[i].name, 196, static_cast<int>(y) + 2, parchmentInk(24));
        drawTextAt(img, rows[i].text, 196, static_cast<int>(y) + 32, parchmentInk(14));
    }
    divider(img, 40, 304, w - 80);
    // This well is 44 x 44, smaller than the 60 x 56 ones above, and goes with the 40-pixel mark;
    // the 52-pixel mark fits the larger wells.
    inset(img, 110, 342, 44, 44, 6, rgb(0x3a2a1a));
    drawTextAt(img, "Permadeath", 196, 324, parchmentInk(24));
    drawTextAt(img, "A saved game can be resumed only once.", 196, 354, parchmentInk(14));
    drawTextCentred(img, "How deep is thy courage?", w / 2.0f, 46, parchmentInk(26));
    return img;
}

// Everything is placed relative to the panel's centre at (270, 125). The well covers x 100 to 440
// and y 95 to 151, so a name drawn at (116, 105) starts 16 pixels in from its left edge and 10
// below its top. Changing w or h moves the well and the name's position together, as long as both
// keep counting from the centre.
Image namePanel() {
    const int w = 540, h = 250;
    Image img = panel(w, h, 73, PanelFill::Parchment, 9, 12);
    drawTextCentred(img, "What is thy name, hero?", w / 2.0f, 50, parchmentInk(26));
    // The field under the name, which the screen draws at (centre - 154, centre - 20).
    inset(img, w / 2.0f - 170, h / 2.0f - 30, 340, 56, 8, rgb(0xf3e6c4));
    drawTextCentred(img, "Type a name, then press Return", w / 2.0f, h - 40.0f, parchmentInk(14));
    return img;
}

Image bigMark(int size) {
    Image img(size, size);
    float s = static_cast<float>(size);
    // The strokes are given as fractions of the size, with slightly different ends and widths, so
    // the cross looks drawn by hand. Uniting them first makes the bevel follow the outline of the
    // whole cross instead of running across the middle where they meet.
    Shape x = unite(capsule(s * 0.2f, s * 0.25f, s * 0.8f, s * 0.75f, s * 0.085f),
                    capsule(s * 0.8f, s * 0.22f, s * 0.22f, s * 0.8f, s * 0.075f));
    fillShape(img, translated(x, 1.5f, 2), rgb(0x000000, 0.5f));
    fillBevelled(img, x, linear(0, 0, rgb(0xd23a2a), 0, s, rgb(0x7a1010)), s * 0.06f, 0.5f);
    return img;
}

// ---- load-game menu

Image loadWidgets() {
    // Drawn over the sepia page: frames for the list of books and the chosen game's details.
    Image img(800, 600);
    // The frame is built on a layer of its own and then laid onto the image. Its fill is only 12
    // percent opaque, so the page behind the overlay still shows through the list area.
    Image listFrame(800, 600);
    fillShape(listFrame, roundRect(12, 100, 396, 480, 10), rgb(0x3a2410, 0.12f));
    strokeShape(listFrame, roundRect(12, 100, 396, 480, 10), rgb(0x5a3a18, 0.6f), 2);
    img.draw(listFrame, 0, 0);
    // Thumbnail well (360 x 240 at 416, 104), hero line, skill icon wells.
    inset(img, 410, 98, 372, 252, 6, rgb(0x1a120a));
    divider(img, 424, 396, 356);
    // These are the corners of the icons, not of the wells. Steps of 76 pixels separate columns
    // and rows, and the second row is shifted by half a step, 38, to centre three icons under
    // four.
    const int icons[7][2] = {{446, 423}, {522, 423}, {598, 423}, {674, 423}, {484, 499}, {560, 499}, {636, 499}};
    // A well starts 4 pixels before its icon and is 72 wide, so it frames a 64-pixel icon with an
    // even margin. With the 76-pixel step, 4 pixels stay free between neighbouring wells.
    for (auto& p : icons) inset(img, p[0] - 4.0f, p[1] - 4.0f, 72, 72, 8, rgb(0x2a1c10));
    drawTextCentred(img, "Saved Heroes", 300, 62, parchmentInk(24));
    return img;
}

Image bookRow(bool selected) {
    // A dark strip under the gold hero line, with a closed book at its left end.
    Image img(400, 64);
    // The selected row uses another seed as well as a warmer tint, so its leather differs in
    // pattern and not just in colour. The 384 x 52 strip sits at (8, 6), leaving an even margin on
    // the canvas.
    Image strip = panel(384, 52, selected ? 95 : 94, PanelFill::Leather, 0, 8);
    if (selected) tint(strip, rgb(0xffd0a0));
    img.draw(strip, 8, 6);
    strokeShape(img, roundRect(8, 6, 384, 52, 8), selected ? rgb(0xffd67a) : rgb(0x6a4a1e), selected ? 2.0f : 1.2f);
    Color cover = selected ? rgb(0xa8321e) : rgb(0x6e2a18);
    // The book is stacked from the back: shadow, pages, then cover. The cover is set 2 pixels left
    // of and above the pages and is 2 shorter, so the pages peep out by 2 pixels on the right and
    // 4 at the bottom. Drawing them in another order would hide that edge.
    fillShape(img, roundRect(18, 14, 52, 38, 4), rgb(0x000000, 0.4f));
    fillShape(img, roundRect(15, 11, 52, 38, 4), rgb(0xf0e2c0));
    fillBevelled(img, roundRect(13, 9, 52, 36, 4), solid(cover), 3, 0.45f);
    // The darker strip is the spine. What remains of the cover runs from x = 23 to 65, and the
    // bands and the stud are centred on its middle, x = 44.
    fillShape(img, rect(19, 9, 4, 36), scaled(cover, 0.6f));
    fillShape(img, rect(31, 17, 26, 3), rgb(0xe0b458));
    fillShape(img, rect(31, 34, 26, 3), rgb(0xe0b458));
    fillShape(img, circle(44, 27, 4), rgb(0xe0b458));
    return img;
}

Image wideArrow(bool up, int state) {
    return glyphButton(96, 32, state, false, [up](Image& img, int st) {
        Color c = st == 1 ? rgb(0xffe9a8) : rgb(0xe0b458);
        // Both triangles fill the same box, x 30 to 66 and y 8 to 24, centred on the 96 x 32
        // button, so the up and down arrows look equally heavy.
        Shape tri = up ? polygon({48, 8, 66, 24, 30, 24}) : polygon({30, 8, 66, 8, 48, 24});
        fillShape(img, translated(tri, 1, 1.5f), rgb(0x000000, 0.6f));
        fillBevelled(img, tri, solid(c), 2, 0.4f);
    });
}

// ---- start-up configuration window (640 x 480, fixed layout)

Image startupBackground() {
    // Paints the fixed parts of the window into one picture: labels, wells and the view. The
    // moving parts, such as check marks, slider fills and picker buttons, are separate images, so
    // positions here have to agree with the places where those are drawn.
    Image img = stoneBlocks(640, 480, 41, 48, rgb(0x4a443e), false);
    Image p = panel(600, 318, 42, PanelFill::Slate, 9, 12);
    img.draw(p, 20, 104);
    Image banner = titleBanner(520, 92, "Murkdelve", 43);
    img.draw(banner, 60, 4);
    TextStyle sub = goldTitle(18);
    sub.bold = false;
    drawTextCentred(img, "Choose Thy Configuration Wisely", 320, 132, sub);
    // A small view of the fortress above the controls.
    Image view = paintFortress(640, 400, 101).crop(160, 122, 320, 140);
    // The well is 4 pixels larger than the 320 x 140 view on all sides. It has to come first, or
    // it would cover the view.
    inset(img, 156, 150, 328, 148, 4);
    img.draw(view, 160, 154);
    TextStyle label = buttonLabel(15, 0);
    label.bold = false;
    drawTextAt(img, "Fullscreen", 60, 314, label);
    // The check box wells are 22 pixels wide while the check mark picture is 32, so a mark centred
    // on a well reaches 5 pixels past it on each side.
    inset(img, 195, 312, 22, 22, 4);
    drawTextAt(img, "Smooth scaling", 60, 338, label);
    inset(img, 195, 336, 22, 22, 4);
    drawTextAt(img, "Screen mode", 408, 303, label);
    inset(img, 404, 322, 170, 26, 5, rgb(0x0c0a08));
    drawTextAt(img, "Music", 60, 370, label);
    // The groove is 294 pixels wide for a fill of 290, which leaves 2 at either end. The Effects
    // groove below has the same size, so both can share one fill and one thumb.
    inset(img, 246, 370, 294, 18, 6);
    drawTextAt(img, "Effects", 60, 394, label);
    inset(img, 246, 394, 294, 18, 6);
    return img;
}

Image sliderFill() {
    Image img(290, 18);
    // The gradient spans the full 290 pixels. Showing just the left part of this picture gives a
    // bar that turns redder as the value rises.
    fillShape(img, roundRect(0, 2, 290, 14, 6), linear(0, 0, rgb(0xffd56a), 290, 0, rgb(0xc0501a)));
    fillShape(img, roundRect(2, 3, 286, 4, 2), rgb(0xffffff, 0.35f));
    return img;
}

Image sliderThumb() {
    Image img(14, 18);
    fillBevelled(img, roundRect(1, 0, 12, 18, 3), linear(0, 0, rgb(0xf6e2a8), 0, 18, rgb(0x8a6020)), 2, 0.5f);
    strokeShape(img, roundRect(1, 0, 12, 18, 3), rgb(0x1a1006), 1);
    fillShape(img, rect(6, 4, 2, 10), rgb(0x5a3a10, 0.8f));
    return img;
}

Image pickerArrow(int state) {
    return glyphButton(18, 20, state, false, [](Image& img, int st) {
        Color c = st == 1 ? rgb(0xffe9a8) : rgb(0xe0b458);
        fillShape(img, polygon({4, 7, 14, 7, 9, 14}), c);
    });
}

Image pickerSmall(bool up, int state) {
    return glyphButton(16, 12, state, false, [up](Image& img, int st) {
        Color c = st == 1 ? rgb(0xffe9a8) : rgb(0xe0b458);
        fillShape(img, up ? polygon({8, 3, 12, 9, 4, 9}) : polygon({4, 3, 12, 3, 8, 9}), c);
    });
}

Image pickerBox() {
    Image img(164, 76);
    fillShape(img, roundRect(0, 0, 164, 76, 4), rgb(0x0c0a08, 0.96f));
    // Starting at half a pixel puts the middle of the outline on the centres of the border pixels,
    // so the line is not pushed half out of the image.
    strokeShape(img, roundRect(0.5f, 0.5f, 163, 75, 4), rgb(0xb8862b), 1.5f);
    // The line at x = 144 sets off a strip about 19 pixels wide at the right, room enough for the
    // 16-pixel buttons from pickerSmall.
    fillShape(img, rect(144, 2, 1, 72), rgb(0xb8862b, 0.5f));
    return img;
}

// ---- skill selection

Image skillFrame(bool glow) {
    // Both versions are overlays for a skill icon. The glow leaves the middle clear, with a
    // blurred band under a crisp line; the other covers the middle with translucent dark, so it
    // dims the icon only when drawn on top of it.
    Image img(72, 72);
    if (glow) {
        Image g(72, 72);
        strokeShape(g, roundRect(3, 3, 66, 66, 8), rgb(0xffe27a, 0.9f), 4);
        img.draw(blurred(g, 2.5f), 0, 0);
        strokeShape(img, roundRect(3, 3, 66, 66, 8), rgb(0xfff2c0), 2);
    } else {
        // Unchosen skills are dimmed and framed in dark bronze.
        fillShape(img, roundRect(4, 4, 64, 64, 6), rgb(0x1a1008, 0.45f));
        strokeShape(img, roundRect(3, 3, 66, 66, 8), rgb(0x4a3214, 0.9f), 3);
    }
    return img;
}

// Plain parchment: the skill's name (centred 174 pixels from the left edge, in a large font) can
// run up to the description, which starts 302 pixels in.
Image skillInfoPanel() {
    const int w = 780, h = 112;
    return panel(w, h, 81, PanelFill::Parchment, 7, 10);
}

// The game writes the number of picks left in its 32-point font centred on x = 276, the top of
// the line at y = 14: the digits sit in the well around (276, 32).
Image skillsRemainingPanel() {
    Image img = panel(320, 60, 82, PanelFill::Slate, 5, 8);
    TextStyle st = buttonLabel(16, 0);
    drawTextAt(img, "Skills left to choose", 18, 20, st);
    inset(img, 248, 10, 56, 42, 6);
    return img;
}

// ---- tutorials

Image tutorialPanel() {
    Image img = panel(760, 610, 91, PanelFill::Parchment, 9, 12);
    return img;
}

Image tutorialPlate() {
    Image img(520, 78);
    Image body = panel(520, 78, 92, PanelFill::Parchment, 4, 8);
    img.draw(body, 0, 0);
    // The square well at the left leaves 6 pixels before it and 2 below it; the rest of the plate
    // stays free for text.
    inset(img, 6, 8, 68, 68, 6, rgb(0x3a2a1a));
    return img;
}

Image goldStar() {
    Image img(32, 32);
    std::vector<float> pts;
    // Ten corners, 36 degrees apart, alternate between radius 14.5 and 6. The first angle is -90
    // degrees, which is up because y grows downwards: corner 0 lies at (16, 2.5), corner 1 at
    // about (19.5, 12.1). The centre is at y = 17, not 16, because a five-pointed star reaches
    // less far down than up.
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159f / 2 + i * 3.14159f / 5;
        float r = i % 2 ? 6.0f : 14.5f;
        pts.push_back(16 + r * std::cos(a));
        pts.push_back(17 + r * std::sin(a));
    }
    Shape star = polygon(pts);
    fillShape(img, translated(star, 1, 1.5f), rgb(0x000000, 0.5f));
    fillBevelled(img, star, linear(0, 4, rgb(0xfff2a0), 0, 30, rgb(0xd08a10)), 3, 0.5f);
    strokeShape(img, star, rgb(0x5a3200), 1);
    return img;
}

}  // namespace

// Registers the pictures one by one. The numbers in file names such as 0 and 1 are states, so a
// picture with states needs a job for each of them under the same base name.
void addMenuAssets(Catalogue& cat, const Context&) {
    cat.png("ui/menus/bg_stonetile.png", stoneTile, 3);
    cat.png("ui/menus/bg_paintingframe.png", paintingFrame, 3);
    cat.png("ui/menus/topbar_horz_tile_bg.png", topBarTile);
    const std::pair<const char*, const char*> titles[] = {
        {"ui/menus/title_credits.png", "Credits"},
        {"ui/menus/title_loadgame.png", "Load Game"},
        {"ui/menus/title_tutorials.png", "Tutorials"},
        {"ui/menus/title_choosename.png", "Name Thy Hero"},
        {"ui/menus/title_choosedifficulty.png", "Choose Thy Fate"},
        {"ui/menus/title_chooseskills.png", "Choose Seven Skills"},
    };
    for (auto [path, title] : titles) {
        // The copies are needed because a lambda cannot capture structured bindings before C++20.
        // Held by value, they also stay valid after the loop has moved on.
        std::string p = path, t = title;
        // The seed is the hash of the path, so adding or reordering titles leaves the other
        // banners as they are, while renaming a file changes the look of its banner.
        cat.png(p, [p, t] { return titleBanner(520, 92, t, static_cast<uint32_t>(hashString(p))); }, 2);
    }
    // Shown over the game screen when a monster zoo is found.
    cat.png("ui/monsterZoo.png", [] { return titleBanner(600, 110, "The Menagerie", 707); }, 2);
    // The big paintings cover the largest common screens: the menu shows their centred part.
    cat.add("ui/vashkel_main_big.jpg", [](Output& out) { out.writeJpg("ui/vashkel_main_big.jpg", paintFortress(2560, 1600, 101)); }, 40);
    // Jobs added this way give their path twice, once to register it and once to write the file.
    // Both have to be changed together, or the job would write something other than what it is
    // registered for.
    cat.add("ui/vashkel_victory_big.jpg", [](Output& out) { out.writeJpg("ui/vashkel_victory_big.jpg", paintDawn(2560, 1600, 202)); }, 40);
    cat.add("ui/vashkel_grave.jpg", [](Output& out) { out.writeJpg("ui/vashkel_grave.jpg", paintGraveyard(800, 600, 303)); }, 10);
    cat.add("ui/vashkel_intro1.jpg", [](Output& out) { out.writeJpg("ui/vashkel_intro1.jpg", paintVillage(800, 600, 404)); }, 10);
    cat.add("ui/vashkel_intro2.jpg", [](Output& out) { out.writeJpg("ui/vashkel_intro2.jpg", paintDescent(800, 600, 505)); }, 10);
    // This page has the same 800 x 600 size as the overlay from loadWidgets, so the two line up
    // without any offset.
    cat.add("ui/menus/menubg_sepia.jpg", [](Output& out) { out.writeJpg("ui/menus/menubg_sepia.jpg", parchment(800, 600, 31)); }, 3);

    // Main menu.
    cat.png("ui/menus/main_titletext.png", titleText, 2);
    cat.png("ui/menus/main_menubg_short.png", mainMenuPanel, 2);
    const std::pair<const char*, const char*> entries[] = {
        {"newgame", "New Game"}, {"loadgame", "Load Game"}, {"highscores", "High Scores"},
        {"credits", "Credits"},  {"tutorial", "Tutorial"},  {"quit", "Quit"},
    };
    // Makes two pictures per entry, for instance main_newgame0.png for the plain word and
    // main_newgame1.png for the lit one.
    for (auto [key, label] : entries)
        for (int lit = 0; lit < 2; ++lit) {
            std::string l = label;
            cat.png(std::string("ui/menus/main_") + key + std::to_string(lit) + ".png", [l, lit] { return menuEntry(l, lit != 0); });
        }

    // Message dialogs and their buttons (140 x 32 fits every hit area of the dialogs).
    cat.png("ui/dialog_alert.png", [] { return alertPanel(420, 300, 61); }, 2);
    cat.png("ui/dialog_alert_bigger.png", [] { return alertPanel(520, 380, 62); }, 2);
    const std::pair<const char*, const char*> dialogButtons[] = {
        {"ui/dialog_but_OK", "OK"},        {"ui/dialog_but_yea", "Yea"},         {"ui/dialog_but_nay", "Nay"},
        {"ui/dialog_but_Yea", "Yea"},      {"ui/dialog_but_Nay", "Nay"},         {"ui/dialog_but_DontSell", "Keep It"},
        {"ui/dialog_but_Sell", "Sell"},    {"ui/dialog_but_DontBuy", "Leave It"}, {"ui/dialog_but_Buy", "Buy"},
        {"ui/dialog_but_PickUp", "Pick Up"}, {"ui/dialog_but_quit", "Quit"},     {"ui/dialog_but_dontquit", "Stay"},
    };
    // Yea and Nay occur under lower-case and capitalised names. They are separate paths with the
    // same label, so a change of wording has to be made in both.
    for (auto [base, label] : dialogButtons) addButtonStates(cat, base, label, 140, 32, 3, 18);

    // Corner buttons of the new-game screens and menus.
    addDrawnStates(cat, "ui/skillselect_back", 3, [](int s) { return cornerButton("Back", false, s); });
    addDrawnStates(cat, "ui/skillselect_done", 3, [](int s) { return cornerButton("Done", true, s); });

    // Difficulty and name.
    cat.png("ui/menus/panel_choosedifficulty.png", difficultyPanel, 2);
    cat.png("ui/menus/difficulty_x.png", [] { return bigMark(52); });
    cat.png("ui/menus/difficulty_x_small.png", [] { return bigMark(40); });
    cat.png("ui/menus/panel_choosename.png", namePanel, 2);

    // Load-game menu.
    cat.png("ui/menus/loadgame_widgets.png", loadWidgets, 2);
    cat.png("ui/menus/loadgame_book0.png", [] { return bookRow(false); });
    cat.png("ui/menus/loadgame_book1.png", [] { return bookRow(true); });
    cat.png("ui/menus/widearrow_scrollup0.png", [] { return wideArrow(true, 0); });
    cat.png("ui/menus/widearrow_scrollup1.png", [] { return wideArrow(true, 1); });
    cat.png("ui/menus/widearrow_scrolldown0.png", [] { return wideArrow(false, 0); });
    cat.png("ui/menus/widearrow_scrolldown1.png", [] { return wideArrow(false, 1); });
    cat.png("ui/menus/loadgame_delete0.png", [] { return button(105, 24, "Delete", 0, 14); });
    cat.png("ui/menus/loadgame_delete1.png", [] { return button(105, 24, "Delete", 1, 14); });

    // Start-up configuration window.
    cat.png("ui/startup/startup_bg.png", startupBackground, 3);
    cat.png("ui/startup/startup_box_check.png", [] { return checkMark(32, rgb(0xf2c85a)); });
    cat.png("ui/startup/startup_but_start0.png", [] { return button(220, 34, "Start", 0, 20); });
    cat.png("ui/startup/startup_but_start1.png", [] { return button(220, 34, "Start", 1, 20); });
    cat.png("ui/startup/startup_but_quit0.png", [] { return button(220, 28, "Quit", 0, 17); });
    cat.png("ui/startup/startup_but_quit1.png", [] { return button(220, 28, "Quit", 1, 17); });
    cat.png("ui/startup/startup_slider_fill.png", sliderFill);
    cat.png("ui/startup/startup_slider_thumb0.png", sliderThumb);
    cat.png("ui/startup/picker_arrow0.png", [] { return pickerArrow(0); });
    cat.png("ui/startup/picker_arrow1.png", [] { return pickerArrow(1); });
    cat.png("ui/startup/picker_box.png", pickerBox);
    cat.png("ui/startup/picker_up0.png", [] { return pickerSmall(true, 0); });
    cat.png("ui/startup/picker_up1.png", [] { return pickerSmall(true, 1); });
    cat.png("ui/startup/picker_down0.png", [] { return pickerSmall(false, 0); });
    cat.png("ui/startup/picker_down1.png", [] { return pickerSmall(false, 1); });

    // Skill selection.
    cat.png("skills/skill_glow.png", [] { return skillFrame(true); });
    cat.png("skills/skill_shadow.png", [] { return skillFrame(false); });
    cat.png("ui/menus/skillchoose_skillinfo_bg.png", skillInfoPanel, 2);
    cat.png("ui/menus/skillchoose_skillsremaining_bg.png", skillsRemainingPanel);

    // Tutorial menu.
    cat.png("ui/menus/tutorial_panel.png", tutorialPanel, 2);
    cat.png("ui/menus/tutorial_widget0.png", tutorialPlate);
    cat.png("ui/menus/gold_star.png", goldStar);
}

}  // namespace gen
