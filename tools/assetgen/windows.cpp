// Windows and dialogs of the game screen: the backpack, the character panel, the quest log, the
// recipe book, the skill tome, the settings, the minimap frames, the vending machines and every
// dialog background, with their buttons. Each background carries wells, labels and frames where
// the game draws its icons and text (positions from the layouts the game uses).

#include "modules.h"
#include "props.h"
#include "rng.h"
#include "scene.h"
#include "ui_style.h"

#include <cmath>

namespace gen {

namespace {

// A window: a panel with a title plate across its top edge.
Image windowBase(int w, int h, const std::string& title, uint32_t seed, PanelFill fill = PanelFill::Slate, int titleSize = 18) {
    // The frame is 7 thick with corner radius 10 whatever the size. An empty title skips the plate
    // entirely and leaves a bare panel.
    Image img = panel(w, h, seed, fill, 7, 10);
    if (!title.empty()) {
        // The plate is the text width plus 24 pixels a side, capped so that at least 30 pixels of
        // panel stay free on both sides. In a 298 wide window the cap is 238.
        int tw = std::min(w - 60, textWidth(title, titleSize, true) + 48);
        // A seed one higher gives the plate its own texture, so seeds of neighbouring windows may
        // touch those of plates. It is 26 high and drawn at y 4, which puts its middle at 17, the
        // height used for the title.
        Image plate = panel(tw, 26, seed + 1, PanelFill::Leather, 3, 6);
        img.draw(plate, (w - tw) / 2, 4);
        drawTextCentred(img, title, w / 2.0f, 17, goldTitle(titleSize), tw - 16);
    }
    return img;
}

// Takes the layout's cell position and starts the well one pixel up and left of it. The default
// size equals the 34 pixel cell pitch of the backpack, so adjoining wells meet without a gap: a
// cell at x 26 covers 25 to 59, the next starts at 59.
void slotWell(Image& img, float x, float y, float size = 34) { inset(img, x - 1, y - 1, size, size, 4); }

void label(Image& img, const std::string& text, int x, int y, int size = 12, bool dark = false) {
    // Dark labels are for parchment, the others for slate. Both base styles are shared with titles
    // and buttons, so the weight is reset here on the local copy.
    TextStyle st = dark ? parchmentInk(size) : buttonLabel(size, 0);
    st.bold = false;
    drawTextAt(img, text, x, y, st);
}

Image closeButton(bool hover, bool copper) {
    // The copper flag also selects the round plate, so the copper variant differs in shape as well
    // as in colour. Under the mouse both variants use the same bright cross.
    return glyphButton(20, 20, hover ? 1 : 0, copper, [copper](Image& img, int st) {
        Color c = st == 1 ? rgb(0xfff0c0) : copper ? rgb(0xe0a070) : rgb(0xe8c070);
        // Two capsules crossing at (10, 10), the middle of the 20 pixel plate. The coordinates are
        // fixed, so a change of plate size needs new ones here.
        fillShape(img, capsule(6, 6, 14, 14, 1.4f), c);
        fillShape(img, capsule(14, 6, 6, 14, 1.4f), c);
    });
}

Image arrowButton(bool up, int state, int w, int h) {
    return glyphButton(w, h, state, false, [up, w, h](Image& img, int st) {
        // Disabled is grey, under the mouse is bright, and states 0 and 2 share the bronze tone;
        // the pressed state is told apart by the arrow's shift below.
        Color c = st == 3 ? rgb(0x6a625a) : st == 1 ? rgb(0xfff0c0) : rgb(0xe8c070);
        // Pressed moves the arrow one pixel down. The size follows the shorter side: for 32 x 40,
        // s is 9.6 around (16, 20), so an upward arrow runs from y 10.4 to about 25.8.
        float cx = w / 2.0f, cy = h / 2.0f + (st == 2 ? 1 : 0), s = std::min(w, h) * 0.3f;
        Shape tri = up ? polygon({cx, cy - s, cx + s, cy + s * 0.6f, cx - s, cy + s * 0.6f})
                       : polygon({cx - s, cy - s * 0.6f, cx + s, cy - s * 0.6f, cx, cy + s});
        fillShape(img, tri, c);
    });
}

// ---- the backpack (8 x 6 cells of 34 from (26, 37); sort button at (205, 252))

Image inventory() {
    Image img = windowBase(298, 290, "Backpack", 701);
    // The wells cover x 25 to 297 and y 36 to 240, which leaves the strip below 240 for the label
    // and the sort button. The origin and the pitch have to match the game's layout, or icons land
    // beside their wells.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c) slotWell(img, 26.0f + 34 * c, 37.0f + 34 * r);
    label(img, "Drag to move", 20, 258, 11);
    return img;
}

// ---- the character panel (origin at its top left; slots, stats and rows at fixed places)

Image statGlyph(int stat, int size);

Image charPanel() {
    const int w = 288, h = 484;
    Image img = panel(w, h, 711, PanelFill::Slate, 6, 10);
    // Name plate.
    Image plate = panel(200, 24, 712, PanelFill::Leather, 3, 6);
    // At y -2 the top two rows of the 24 pixel plate fall outside the picture, so it seems to hang
    // from the upper edge with 22 rows showing.
    img.draw(plate, 51, -2);
    // A paper doll behind the equipment slots.
    Color doll = rgb(0x3a342e);
    // The doll goes down before the slots, because several wells overlap its body and limbs and
    // must cover them.
    fillShape(img, circle(201, 62, 16), doll);
    fillShape(img, roundRect(178, 78, 46, 64, 12), doll);
    fillShape(img, roundRect(160, 86, 18, 50, 8), doll);
    fillShape(img, roundRect(224, 86, 18, 50, 8), doll);
    fillShape(img, roundRect(182, 140, 16, 60, 6), doll);
    fillShape(img, roundRect(204, 140, 16, 60, 6), doll);
    // Cell positions as slotWell takes them, so each well begins one pixel up and left of the pair
    // given here.
    const int slots[9][2] = {{185, 98}, {243, 90}, {127, 90}, {135, 132}, {135, 169}, {185, 48}, {227, 52}, {185, 185}, {243, 132}};
    for (auto& s : slots) slotWell(img, static_cast<float>(s[0]), static_cast<float>(s[1]));
    // Resistances column and the damage rows.
    inset(img, 28, 46, 78, 160, 6, rgb(0x141210));
    // The caption sits above the column's well, which starts at y 46; the damage captions below
    // stand to the left of their well instead.
    label(img, "Resist", 40, 34, 10);
    inset(img, 84, 224, 198, 42, 6, rgb(0x141210));
    label(img, "Melee", 36, 231, 11);
    label(img, "Ranged", 32, 249, 11);
    // Skill group bars.
    const char* groups[3] = {"Warrior", "Wizard", "Rogue"};
    for (int i = 0; i < 3; ++i) {
        // The bars are at y 273, 289 and 306: the third is 33 below the first rather than 32. A
        // plain step of 16 would put it one pixel too high.
        int y = 273 + (i == 2 ? 33 : 16 * i);
        inset(img, 144, y - 1.0f, 132, 14, 3, rgb(0x100e0c));
        label(img, groups[i], 88, y - 2, 11);
    }
    // Level badge at (40, 303).
    fillBevelled(img, circle(40, 305, 16), linear(0, 289, rgb(0xf0cf7a), 0, 321, rgb(0x7a5418)), 3, 0.5f);
    fillShape(img, circle(40, 305, 11), rgb(0x1a120a));
    label(img, "Level", 22, 322, 10);
    // Statistic icons left of each value (values are centred on their column).
    const int primaries[6] = {0, 1, 2, 3, 4, 5};
    const int primaryY[6] = {331, 349, 367, 385, 403, 421};
    // Statistics 0 to 5 are the larger icons of the first column. The icon starts one pixel above
    // the listed row, so the first is drawn at y 330.
    for (int i = 0; i < 6; ++i) img.draw(statGlyph(primaries[i], 16), 96, primaryY[i] - 1);
    const int rows[6] = {328, 346, 364, 382, 400, 418};
    // Statistic numbers by row and column. With 0 to 5 on the left and 6, 7, 19 and 20 at the
    // foot, each of the 28 statistics appears exactly once; keep that true when moving one.
    const int grid[6][3] = {{8, 16, 21}, {10, 13, 23}, {14, 12, 22}, {9, 15, 25}, {11, 18, 27}, {17, 24, 26}};
    // Centres of the value columns. An icon starts 30 pixels left of its centre and is 14 wide, so
    // it ends 16 before it: for 179 it covers 149 to 163, and a wider value would run into it.
    const int cols[3] = {179, 225, 271};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) img.draw(statGlyph(grid[r][c], 14), cols[c] - 30, rows[r] - 0);
    divider(img, 20, 322, 248);
    divider(img, 20, 436, 248);
    // The foot of the panel, under the second divider: two larger icons at y 445 and two smaller
    // ones at 463, indented 34 pixels from those above.
    img.draw(statGlyph(6, 16), 72, 445);
    img.draw(statGlyph(7, 16), 184, 445);
    img.draw(statGlyph(19, 14), 106, 463);
    img.draw(statGlyph(20, 14), 218, 463);
    return img;
}

Image skillPoint(Color c) {
    Image img(4, 12);
    // One unit of a skill bar. The fill takes 3 of the 4 columns, so units set side by side keep a
    // one pixel gap and can be counted.
    fillShape(img, rect(0, 0, 3, 12), linear(0, 0, scaled(c, 1.3f), 0, 12, scaled(c, 0.7f)));
    return img;
}

// ---- the quest log (512 wide; tabs at (308, 30) and (392, 30); text area from (88, 88))

Image questLog() {
    Image img = panel(512, 470, 721, PanelFill::Parchment, 8, 12);
    // Centred on x 150 rather than on the window, to keep the title clear of the tabs that start
    // at x 308.
    drawTextCentred(img, "Quest Log", 150, 44, parchmentInk(28));
    // The outline begins 4 pixels outside the text area's corner at (88, 88), so the text does not
    // touch the line.
    strokeShape(img, roundRect(84, 84, 368, 368, 6), rgb(0x6a4a28, 0.6f), 1.5f);
    return img;
}

Image questTab(const std::string& text, bool hover) {
    // The button is made without a label so that the text can be drawn here at size 11, with 74 of
    // the 78 pixels as its limit.
    Image img = button(78, 19, "", hover ? 1 : 0);
    drawTextCentred(img, text, 39, 9.5f, buttonLabel(11, hover ? 1 : 0), 74);
    return img;
}

Image checkbox(bool checked) {
    Image img(28, 28);
    inset(img, 3, 3, 22, 22, 3, rgb(0xf0e2c0));
    // The picture is 28 wide but the box covers 3 to 25, so the mark can reach past the box's
    // edges. It is raised by one pixel, which a canvas of the box's own size would cut.
    if (checked) img.draw(checkMark(28, rgb(0x3a8a2a)), 0, -1);
    return img;
}

// ---- recipe book (798 x 480)

Image recipeBook() {
    Image img = panel(798, 480, 731, PanelFill::Parchment, 8, 12);
    // Centred at x 240, over the left page; the spine runs from x 640 to 646, which leaves room
    // for the 632 wide rows beside it.
    drawTextCentred(img, "Recipe Book", 240, 22, parchmentInk(24));
    // The spine and the tab column on the right page.
    fillShape(img, rect(640, 8, 6, 464), rgb(0x5a3a1a, 0.7f));
    return img;
}

Image recipeRow(int inputs, bool highlight) {
    // Input wells are placed from the right, so the last one covers x 221 to 293 for any count,
    // and the arrow and result never move. With four inputs the first starts at 297 - 288 - 4 = 5;
    // a fifth would begin at -67, outside the picture.
    Image img(632, 84);
    // The seed depends on the number of inputs but not on the highlight, so both variants have the
    // same paper grain and only the colour changes when the game swaps them.
    Image plate = panel(632, 84, 741 + inputs, PanelFill::Parchment, 3, 8);
    // The tint is applied to the plate before the wells are drawn, so the wells keep their dark
    // colour.
    if (highlight) tint(plate, rgb(0xfff0b8));
    img.draw(plate, 0, 0);
    if (highlight) strokeShape(img, roundRect(1, 1, 630, 82, 8), rgb(0xd89020), 3);
    // Input wells ending at the same place whatever the count, then the result.
    for (int k = 0; k < inputs; ++k) inset(img, 297.0f - 72 * (inputs - k) - 4, 5, 72, 72, 6, rgb(0x3a2a1a));
    fillShape(img, polygon({298, 34, 308, 42, 298, 50}), rgb(0x5a3a18));
    inset(img, 309, 5, 72, 72, 6, rgb(0x3a2a1a));
    return img;
}

Image gridCell(bool highlight) {
    Image img(86, 86);
    // The well fills the whole cell and the highlight ring lies one pixel inside it, so both
    // variants have the same size and can be exchanged in place.
    inset(img, 0, 0, 86, 86, 8, highlight ? rgb(0x5a4020) : rgb(0x3a2a1a));
    if (highlight) strokeShape(img, roundRect(1, 1, 84, 84, 8), rgb(0xffd060), 2.5f);
    return img;
}

Image toolTab(const std::string& tool, bool on) {
    // No glyph function is given, because the prop is painted over the finished plate below. A
    // chosen tab uses the look of state 1.
    Image img = glyphButton(64, 64, on ? 1 : 0, false, nullptr);
    // Each tool borrows a prop as its icon. Any name not listed takes the anvil, which is how
    // travel_anvil gets its picture, so a misspelt tool name shows an anvil and raises no error.
    Image icon = drawProp(tool == "alchemy_kit" ? "amphora" : tool == "distilling_kit" ? "icejar" : tool == "ingot_grinder" ? "rubble"
                          : tool == "ingot_press" ? "anchor" : tool == "tinkerer_kit" ? "crate" : "anvil");
    // Keeps the bottom 64 rows of the doubled prop, so its foot rests on the lower edge. A prop 48
    // high becomes 96, and the crop starts at row 32; one under 32 high would give a negative
    // start.
    img.draw(icon.enlarged(2).crop(0, icon.height() * 2 - 64, 64, 64), 0, 0);
    if (on) strokeShape(img, roundRect(1, 1, 62, 62, 10), rgb(0xffe070), 2.5f);
    return img;
}

// ---- skill tome (832 x 608)

Image skillTome() {
    Image img = panel(832, 608, 751, PanelFill::Leather, 10, 14);
    Image pages = parchment(780, 520, 752);
    // The pages cover x 20 to 800, so their middle is 410, where the 4 pixel fold is drawn. The
    // title is centred on the whole panel instead, at 416.
    img.draw(pages, 20, 40);
    fillShape(img, rect(408, 40, 4, 520), rgb(0x5a3a1a, 0.6f));
    drawTextCentred(img, "Skill Tome", 416, 22, goldTitle(20));
    label(img, "Skill points to spend:", 330, 552, 16, true);
    return img;
}

Image skillRow() {
    Image img(752, 88);
    Image plate = panel(752, 88, 753, PanelFill::Parchment, 3, 8);
    img.draw(plate, 0, 0);
    inset(img, 12, 12, 68, 68, 6, rgb(0x3a2a1a));
    // A short bar that ends at x 108, exactly where the first level well begins.
    fillShape(img, rect(96, 40, 12, 4), rgb(0x6a4a28));
    // Eight wells with a pitch of 80 and a width of 68. The last covers x 668 to 736, which leaves
    // 16 pixels of the 752 wide row; a ninth would not fit.
    for (int l = 0; l < 8; ++l) inset(img, 108.0f + 80 * l, 12, 68, 68, 6, rgb(0x2a2016));
    return img;
}

Image learnGlow() {
    Image img(64, 64);
    // The halo is drawn on its own picture so that the blur softens it alone; the thin outline is
    // added afterwards and stays sharp.
    Image g(64, 64);
    strokeShape(g, roundRect(2, 2, 60, 60, 8), rgb(0xffe070), 5);
    img.draw(blurred(g, 2), 0, 0);
    strokeShape(img, roundRect(2, 2, 60, 60, 8), rgb(0xfff8d0), 2);
    return img;
}

// ---- settings (630 wide; sliders at x 243..533; buttons on row 146)

Image settings(bool tutorial) {
    Image img = windowBase(630, 200, tutorial ? "Lesson Paused" : "Game Paused", tutorial ? 761 : 762);
    label(img, "Music", 150, 74, 16);
    // The wells are two pixels larger than the slider at either end: 241 to 535 around 243 to 533.
    // The same x values serve both rows, 32 pixels apart.
    inset(img, 241, 72, 294, 22, 6);
    label(img, "Effects", 150, 106, 16);
    inset(img, 241, 104, 294, 22, 6);
    return img;
}

// ---- minimap frames (a square of s x 100 + 10 pixels)

Image minimapFrame(int size) {
    Image img(size, size);
    // The ground is partly transparent, so what lies behind the map shows through. It is painted
    // before the frame, which would otherwise be darkened by it.
    fillShape(img, roundRect(0, 0, static_cast<float>(size), static_cast<float>(size), 6), rgb(0x0a0908, 0.78f));
    bronzeFrame(img, 0, 0, static_cast<float>(size), static_cast<float>(size), 4, 6);
    return img;
}

// ---- vending machines (4 x 3 cells of 72 from a header of 88)

Image dispenserWindow(const std::string& title, uint32_t seed) {
    Image img = windowBase(318, 310, title, seed);
    for (int i = 0; i < 12; ++i) {
        // Whole-number division gives the row and the remainder the column. Item 5 is column 1,
        // row 1, so its well starts at (86, 154). The parentheses matter: without them the row
        // would come out fractional.
        float x = 72.0f * (i % 4), y = 72.0f * (i / 4);
        // Wells are 76 wide on a pitch of 72, so neighbours in a row overlap by 4 pixels, while
        // rows keep 10 pixels between them.
        inset(img, x + 14, y + 82, 76, 62, 6, rgb(0x141210));
    }
    label(img, "Click an item to buy it", 70, 40, 12);
    return img;
}

// ---- dialog backgrounds

Image dialogSheet(int w, int h, uint32_t seed, const std::string& title) {
    Image img = panel(w, h, seed, PanelFill::Parchment, 8, 12);
    // An empty title draws nothing, which lets levelUp set a heading in another style on the same
    // sheet.
    if (!title.empty()) drawTextCentred(img, title, w / 2.0f, 34, parchmentInk(26), w - 60);
    return img;
}

void vignettePicture(Image& img, const Image& picture, int x, int y) {
    // The well is 4 pixels larger than the picture on every side and must come first, since its
    // fill would cover the picture.
    inset(img, x - 4.0f, y - 4.0f, picture.width() + 8.0f, picture.height() + 8.0f, 6);
    img.draw(picture, x, y);
}

Image questOffer() {
    Image img = dialogSheet(384, 420, 771, "A Quest!");
    Image statue = drawProp("idol");
    // The doubled statue is cut to 64 x 96 and placed at x 160, the middle of the 384 wide sheet.
    vignettePicture(img, statue.enlarged(2).crop(0, 0, 64, 96), 160, 62);
    return img;
}

Image questComplete() {
    Image img = dialogSheet(464, 400, 772, "Quest Complete!");
    // The reward well covers x 190 to 274, so its centre is 232, half the sheet's width and the
    // centre of the caption below.
    inset(img, 190, 158, 84, 84, 8, rgb(0x3a2a1a));
    drawTextCentred(img, "Your reward:", 232, 290, parchmentInk(16));
    return img;
}

Image anvilVerdict(bool pleased) {
    Image img = dialogSheet(560, 420, pleased ? 773 : 774, pleased ? "The Anvil Is Pleased" : "The Anvil Is Displeased");
    // The anvil glowing gold or red behind the item.
    Color glowColour = pleased ? rgb(0xffd060, 0.55f) : rgb(0xff3020, 0.5f);
    // Fades to the same colour with zero alpha, so the edge of the glow does not shift in hue. Its
    // centre (185, 200) is also the centre of the 84 pixel well drawn over it.
    fillShape(img, circle(185, 200, 110), radial(185, 200, 110, glowColour, withAlpha(glowColour, 0)));
    inset(img, 143, 158, 84, 84, 8, rgb(0x2a2016));
    fillBevelled(img, polygon({110, 280, 260, 280, 240, 300, 200, 306, 200, 330, 240, 350, 130, 350, 170, 330, 170, 306, 130, 300}),
                 solid(rgb(0x4a4a52)), 4, 0.5f);
    return img;
}

Image fountainPicture(int w, int h) {
    Image img(w, h);
    fillShape(img, rect(0, 0, w, h), linear(0, 0, rgb(0x1a2a3a), 0, h, rgb(0x0a1018)));
    Image f = drawProp("lantern");
    (void)f;
    // Heights are measured up from the lower edge, so the fountain stands the same in the 200 and
    // 190 pixel versions. Parts are painted back to front: basin, water, column, upper bowl, then
    // the jets.
    float cx = w / 2.0f;
    fillBevelled(img, ellipse(cx, h - 30.0f, w * 0.38f, 22), solid(rgb(0x7a7468)), 5, 0.4f);
    fillShape(img, ellipse(cx, h - 34.0f, w * 0.32f, 14), rgb(0x3a7ab0));
    fillBevelled(img, rect(cx - 10, h - 110.0f, 20, 80), solid(rgb(0x8a8478)), 4, 0.4f);
    fillBevelled(img, ellipse(cx, h - 110.0f, 34, 10), solid(rgb(0x8a8478)), 3, 0.4f);
    // Five thin loops, offset by -16 to 16 pixels in steps of 8 around the column.
    for (int k = -2; k <= 2; ++k)
        strokeShape(img, ellipse(cx + k * 8.0f, h - 90.0f, 6, 22), rgb(0x9ad8ff, 0.6f), 1.5f);
    return img;
}

Image fountainQuestion() {
    Image img = dialogSheet(414, 410, 781, "A Fountain");
    // The x offset centres the 300 wide picture: 57 + 300 + 57 = 414. Changing either width means
    // changing the offset.
    vignettePicture(img, fountainPicture(300, 200), 57, 70);
    drawTextCentred(img, "Drink from the fountain?", 207, 310, parchmentInk(20));
    return img;
}

Image fountainResult() {
    Image img = dialogSheet(418, 380, 782, "The Fountain");
    vignettePicture(img, fountainPicture(300, 190), 59, 68);
    return img;
}

Image herringPicture(int w, int h) {
    Image img(w, h, rgb(0x1a2430));
    // Body and tail are proportions of the picture, because it is drawn at both 320 x 200 and 220
    // x 90. The eye and the ring keep a fixed size.
    float cx = w / 2.0f, cy = h / 2.0f;
    fillShape(img, circle(cx, cy, h * 0.45f), radial(cx, cy, h * 0.45f, rgb(0xffe8a0, 0.5f), rgb(0xffe8a0, 0)));
    // The tail starts at 0.24 of the width, inside the body's half-width of 0.28, so the two
    // overlap. Joining them first gives one outline, and the bevel runs around it with no seam at
    // the tail.
    Shape fish = unite(ellipse(cx, cy, w * 0.28f, h * 0.18f), polygon({cx + w * 0.24f, cy, cx + w * 0.4f, cy - h * 0.18f, cx + w * 0.4f, cy + h * 0.18f}));
    fillBevelled(img, fish, linear(0, cy - h * 0.2f, rgb(0xd8e4f0), 0, cy + h * 0.2f, rgb(0x5a7a9a)), 4, 0.5f);
    fillShape(img, circle(cx - w * 0.18f, cy - h * 0.04f, 4), rgb(0x101010));
    fillShape(img, ring(cx, cy - h * 0.38f, 14, 3), rgb(0xffe070));
    return img;
}

Image herringGod(bool slot) {
    Image img = dialogSheet(slot ? 520 : 528, slot ? 410 : 400, slot ? 783 : 784, slot ? "A Gift of the Herring God" : "The Herring God");
    // With a slot the picture is only 90 high and ends at y 154, where the item well starts; the
    // offsets 150 and 104 centre each width on its sheet.
    vignettePicture(img, herringPicture(slot ? 220 : 320, slot ? 90 : 200), slot ? 150 : 104, 64);
    // Drawn after the picture, because the picture's well reaches 4 pixels further down, to 158,
    // and would cut into this one.
    if (slot) inset(img, 217, 154, 84, 84, 8, rgb(0x3a2a1a));
    return img;
}

Image levelUp() {
    Image img = dialogSheet(560, 420, 791, "");
    drawTextCentred(img, "Level Up!", 280, 60, goldTitle(40));
    Image laurel(120, 120);
    for (int k = 0; k < 7; ++k) {
        // Angles run from 0.65 to 1.25 of a half turn, where the cosine is negative, so the first
        // leaf of a pair lies on the left. With y pointing down the branch climbs from y 101 to
        // about 27, and the wreath stays open at the top.
        float a = 3.14159f * (0.65f + k * 0.1f);
        fillShape(laurel, ellipse(60 + 46 * std::cos(a), 60 + 46 * std::sin(a), 7, 3.5f), rgb(0x5a8a2a));
        // The mirror of the leaf above about x 60: only the sign of the cosine changes.
        fillShape(laurel, ellipse(60 - 46 * std::cos(a), 60 + 46 * std::sin(a), 7, 3.5f), rgb(0x5a8a2a));
    }
    img.draw(laurel, 20, 200);
    return img;
}

Image levelUpTome(float t) {
    Image img(128, 128);
    // Here t is the position in the loop, from 0 up to 1. The sine completes one period in that
    // span, so the glow's alpha swings between 0.05 and 0.45 and the end meets the start.
    fillShape(img, circle(64, 64, 60), radial(64, 64, 60, rgb(0xffe890, 0.25f + 0.2f * std::sin(t * 6.2832f)), rgb(0xffe890, 0)));
    fillBevelled(img, roundRect(26, 30, 76, 74, 6), solid(rgb(0x6a2a1a)), 4, 0.5f);
    fillShape(img, roundRect(32, 34, 64, 66, 4), rgb(0xf0e2c0));
    // How far the turning page stands out from the spine, 0 to 1. For t of 0, 0.25, 0.5 and 0.75
    // it is 0.5, 1, 0.5 and 0; at 0 the page has no width and vanishes into the spine.
    float open = 0.5f + 0.5f * std::sin(t * 6.2832f);
    fillShape(img, polygon({64, 34, 64 + 30 * open, 30, 64 + 30 * open, 98, 64, 100}), rgb(0xe8d8b0));
    fillShape(img, rect(63, 34, 2, 66), rgb(0x8a6a3a));
    for (int k = 0; k < 6; ++k) fillShape(img, rect(38, 44 + k * 8.0f, 20, 1.5f), rgb(0x8a7a5a));
    for (int k = 0; k < 5; ++k) {
        // The sparks are 1.25 radians apart, so five of them nearly fill the circle of 6.28. They
        // make one full turn per loop, a quarter turn between the four frames.
        float a = t * 6.2832f + k * 1.25f;
        fillShape(img, circle(64 + 44 * std::cos(a), 64 + 44 * std::sin(a), 2.5f), rgb(0xfff0a0));
    }
    return img;
}

Image tutorialComplete() {
    Image img = dialogSheet(664, 470, 792, "Lesson Complete!");
    // A corner radius of half the side turns the square panel into a disc, centred at x 332 like
    // the text below.
    Image star = panel(96, 96, 793, PanelFill::Slate, 4, 48);
    img.draw(star, 284, 120);
    for (int k = 0; k < 3; ++k) {
        std::vector<float> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners a tenth of a turn apart, starting straight up and alternating between
            // radius 28 and 12; the first is at (332, 142).
            float a = -3.14159f / 2 + i * 3.14159f / 5;
            float r = i % 2 ? 12.0f : 28.0f;
            pts.push_back(332 + r * std::cos(a));
            pts.push_back(170 + r * std::sin(a));
        }
        if (k == 0) fillBevelled(img, polygon(pts), linear(0, 140, rgb(0xfff2a0), 0, 200, rgb(0xd08a10)), 3, 0.5f);
    }
    drawTextCentred(img, "Well done! What next?", 332, 300, parchmentInk(22));
    return img;
}

Image findRecipeBackground() {
    Image img = panel(500, 150, 801, PanelFill::Parchment, 6, 10);
    return img;
}

Image findRecipeOverlay(int inputs) {
    // The same size as the background, so it can be laid over it at (0, 0). As in recipeRow the
    // wells are set from the right: the last covers x 232 to 304, and with four inputs the first
    // starts at 16.
    Image img(500, 150);
    for (int k = 0; k < inputs; ++k) inset(img, 308.0f - 72 * (inputs - k) - 4, 64, 72, 72, 6, rgb(0x3a2a1a));
    // Starts at 1, so one input gets no plus sign. Each sign sits on the joint between two wells:
    // with four inputs the first is at x 87, where the wells meet at 88. They come after the
    // wells, which would hide them.
    for (int k = 1; k < inputs; ++k) {
        float x = 308.0f - 72 * (inputs - k) - 5;
        fillShape(img, rect(x - 4, 98, 8, 2), rgb(0x5a3a18));
        fillShape(img, rect(x - 1, 95, 2, 8), rgb(0x5a3a18));
    }
    inset(img, 320, 64, 72, 72, 6, rgb(0x2a2016));
    fillShape(img, polygon({396, 92, 408, 100, 396, 108}), rgb(0x5a3a18));
    inset(img, 410, 64, 72, 72, 6, rgb(0x3a2a1a));
    label(img, "A recipe is found!", 20, 30, 14, true);
    return img;
}

// The outline of the five-pointed quality star on its 12-pixel square, as polygon points.
std::vector<float> qualityStarPoints() {
    std::vector<float> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159f / 2 + i * 3.14159f / 5;
        float r = i % 2 ? 2.4f : 5.6f;
        // Even corners are tips, odd ones notches. The centre is half a pixel low because a star
        // reaches less far down than up: from 6.5 it spans about 0.9 to 11.0, which balances it in
        // the 12 pixel square.
        pts.push_back(6 + r * std::cos(a));
        pts.push_back(6.5f + r * std::sin(a));
    }
    return pts;
}

Image scrollBackground() {
    Image img(450, 270);
    Image sheet = parchment(390, 230, 811);
    img.draw(sheet, 30, 20);
    // The rollers cover x 4 to 32 and 418 to 446, while the sheet runs from 30 to 420. Drawn last,
    // they hide its cut side edges under a 2 pixel overlap.
    for (float x : {18.0f, 432.0f}) fillBevelled(img, roundRect(x - 14, 6, 28, 258, 12), linear(x - 14, 0, rgb(0x8a5a2a), x + 14, 0, rgb(0x4a2a12)), 4, 0.5f);
    return img;
}

}  // namespace

// Shared with the character panel: small glyphs of the 28 statistics.
Image statIcon(int stat, int size);

namespace {
// Lets charPanel, which comes earlier, use statIcon through a local name. The declaration of
// statIcon has to stay outside the unnamed namespace, or it would name a different function
// private to this source.
Image statGlyph(int stat, int size) { return statIcon(stat, size); }
}  // namespace

void addWindowAssets(Catalogue& cat, const Context&) {
    cat.png("ui/button_xclose0.png", [] { return closeButton(false, false); });
    cat.png("ui/button_xclose1.png", [] { return closeButton(true, false); });
    cat.png("ui/gameplay/xclose_copper0.png", [] { return closeButton(false, true); });
    cat.png("ui/gameplay/xclose_copper1.png", [] { return closeButton(true, true); });
    cat.png("ui/gameplay/inventory.png", inventory, 2);
    // Loop values are captured by copy here and below, so a job still has its own number if it
    // runs after the loop has moved on.
    for (int s = 0; s < 3; ++s) cat.png("ui/gameplay/inventory_sort" + std::to_string(s) + ".png", [s] { return button(52, 22, "Sort", s, 12); });

    cat.png("ui/gameplay/panel_char_bg.png", charPanel, 3);
    cat.png("ui/gameplay/panel_char_bg_extended_resist.png", [] {
        Image img(288, 220);
        inset(img, 6, 46, 100, 160, 6, rgb(0x141210));
        return img;
    });
    cat.png("ui/gameplay/panel_char_bg_extended_dmg.png", [] {
        // The lines sit exactly 200 pixels higher than on the character panel (31 for 231, 24 for
        // 224), with the well widened from 198 to 314. Move both together to keep the rows
        // matched.
        Image img = panel(404, 70, 713, PanelFill::Slate, 5, 8);
        inset(img, 84, 24, 314, 42, 6, rgb(0x141210));
        label(img, "Melee", 36, 31, 11);
        label(img, "Ranged", 32, 49, 11);
        return img;
    });
    cat.png("ui/gameplay/panel_char_skillbar_warrior.png", [] { return skillPoint(rgb(0xd84a3a)); });
    cat.png("ui/gameplay/panel_char_skillbar_wizard.png", [] { return skillPoint(rgb(0x4a7ae8)); });
    cat.png("ui/gameplay/panel_char_skillbar_rogue.png", [] { return skillPoint(rgb(0x4ac05a)); });

    cat.png("ui/gameplay/panel_quest_bg.png", questLog, 2);
    cat.png("ui/gameplay/panel_quest_inprogress0.png", [] { return questTab("In Progress", false); });
    cat.png("ui/gameplay/panel_quest_inprogress1.png", [] { return questTab("In Progress", true); });
    cat.png("ui/gameplay/panel_quest_completed0.png", [] { return questTab("Completed", false); });
    cat.png("ui/gameplay/panel_quest_completed1.png", [] { return questTab("Completed", true); });
    cat.png("ui/gameplay/quest_abandon0.png", [] { return glyphButton(32, 32, 0, false, [](Image& img, int) { img.draw(crossMark(32, rgb(0xc0402a)), 0, 0); }); });
    cat.png("ui/gameplay/quest_abandon1.png", [] { return glyphButton(32, 32, 1, false, [](Image& img, int) { img.draw(crossMark(32, rgb(0xff6a4a)), 0, 0); }); });
    cat.png("ui/panel_quest_checkbox_blank.png", [] { return checkbox(false); });
    cat.png("ui/panel_quest_checkbox_checked.png", [] { return checkbox(true); });
    for (int s = 0; s < 4; ++s) {
        cat.png("ui/gameplay/skilltome_arrowbutton_up" + std::to_string(s) + ".png", [s] { return arrowButton(true, s, 32, 40); });
        cat.png("ui/gameplay/skilltome_arrowbutton_down" + std::to_string(s) + ".png", [s] { return arrowButton(false, s, 32, 40); });
    }

    cat.png("ui/crafting/recipes_bg.png", recipeBook, 3);
    // Four is the most recipeRow and findRecipeOverlay have room for, so raising this bound means
    // laying out both again.
    for (int n = 1; n <= 4; ++n) {
        cat.png("ui/crafting/recipes_" + std::to_string(n) + "ingredient_widget.png", [n] { return recipeRow(n, false); });
        cat.png("ui/crafting/recipes_" + std::to_string(n) + "ingredient_widget_highlight.png", [n] { return recipeRow(n, true); });
        cat.png("ui/crafting/findrecipe_" + std::to_string(n) + "ingredient.png", [n] { return findRecipeOverlay(n); });
    }
    cat.png("ui/crafting/findrecipe_bg.png", findRecipeBackground);
    cat.png("ui/crafting/recipes_grid_widget.png", [] { return gridCell(false); });
    cat.png("ui/crafting/recipes_grid_widget_highlight.png", [] { return gridCell(true); });
    cat.png("ui/crafting/recipes_overlay_layout_grid.png", [] {
        Image img(798, 480);
        strokeShape(img, roundRect(20, 56, 518, 416, 8), rgb(0x6a4a28, 0.5f), 1.5f);
        return img;
    });
    cat.png("ui/crafting/recipes_overlay_layout_list.png", [] {
        Image img(798, 480);
        // The step of 88 is the 84 pixel height of a recipe row plus 4.
        for (int r = 0; r < 5; ++r) divider(img, 16, 135.0f + 88 * r, 620);
        return img;
    });
    for (int on = 0; on < 2; ++on) {
        cat.png("ui/crafting/recipes_layoutbut_list" + std::to_string(on) + ".png", [on] { return button(80, 48, "List", on, 16); });
        cat.png("ui/crafting/recipes_layoutbut_grid" + std::to_string(on) + ".png", [on] { return button(80, 48, "Grid", on, 16); });
        for (const char* tool : {"alchemy_kit", "distilling_kit", "ingot_grinder", "ingot_press", "tinkerer_kit", "travel_anvil"}) {
            std::string t = tool;
            cat.png("ui/crafting/recipes_tools_" + t + std::to_string(on) + ".png", [t, on] { return toolTab(t, on != 0); });
        }
    }
    cat.png("ui/crafting/craft_skill_bg.png", [] {
        Image img(40, 40);
        inset(img, 0, 0, 40, 40, 6, rgb(0x2a2016));
        return img;
    });
    cat.png("ui/icons/icon_check.png", [] { return checkMark(16, rgb(0x4ac04a)); });
    cat.png("ui/icons/icon_x.png", [] { return crossMark(16, rgb(0xd04030)); });

    cat.png("ui/gameplay/skilltome_bg.png", skillTome, 4);
    cat.png("ui/gameplay/skilltome_skillwidget8.png", skillRow, 2);
    cat.png("ui/gameplay/skilltome_learn1.png", learnGlow);
    // One job writes the whole series, so the count given here, the loop's bound and the name
    // pattern have to agree.
    cat.claimSeries("ui/gameplay/skilltome_learn", 0, 6);
    cat.add("ui/gameplay/skilltome_learn0000", [](Output& out) {
        for (int f = 0; f < 6; ++f) {
            Image img(64, 64);
            Image g(64, 64);
            float a = 0.4f + 0.5f * std::sin(f / 6.0f * 6.2832f);
            strokeShape(g, roundRect(2, 2, 60, 60, 8), rgb(0xffe070, a), 4);
            img.draw(blurred(g, 2), 0, 0);
            char name[64];
            std::snprintf(name, sizeof name, "ui/gameplay/skilltome_learn%04d.png", f);
            out.writePng(name, img);
        }
    });

    cat.png("ui/gameplay/settings_bg.png", [] { return settings(false); }, 2);
    cat.png("ui/gameplay/settings_tutorial_bg.png", [] { return settings(true); }, 2);
    const std::pair<const char*, const char*> settingsButtons[] = {
        {"ui/gameplay/settings_save_quit", "Save & Quit"},     {"ui/gameplay/settings_button_justquit", "Quit"},
        {"ui/gameplay/settings_save_continue", "Save"},        {"ui/gameplay/settings_button_saveandquit", "Save & Quit"},
        {"ui/gameplay/settings_button_return", "Return"},      {"ui/gameplay/settings_tutorial_exit", "Leave Lesson"},
    };
    // Two pictures per button, normal and under the mouse; these have no pressed or disabled
    // picture.
    for (auto [base, text] : settingsButtons) addButtonStates(cat, base, text, 140, 36, 2, 15);

    for (int z = 1; z <= 4; ++z) cat.png("ui/gameplay/minimap_bg" + std::to_string(z) + "x.png", [z] { return minimapFrame(100 * z + 10); });
    for (int h = 0; h < 2; ++h) {
        // The glyph ignores the state, since the plate already shows it. Both marks use the same
        // horizontal bar, so the sign does not jump when the game swaps one button for the other.
        cat.png("ui/gameplay/minimap_but_maximize" + std::to_string(h) + ".png", [h] {
            return glyphButton(14, 14, h, false, [](Image& img, int) {
                fillShape(img, rect(6, 3, 2, 8), rgb(0xfff0b0));
                fillShape(img, rect(3, 6, 8, 2), rgb(0xfff0b0));
            });
        });
        cat.png("ui/gameplay/minimap_but_minimize" + std::to_string(h) + ".png", [h] {
            return glyphButton(14, 14, h, false, [](Image& img, int) { fillShape(img, rect(3, 6, 8, 2), rgb(0xfff0b0)); });
        });
    }

    cat.png("ui/dispenser_bolts_bg.png", [] { return dispenserWindow("Bolts & Quarrels", 821); }, 2);
    cat.png("ui/dispenser_food_bg.png", [] { return dispenserWindow("Hearty Snacks", 822); }, 2);
    cat.png("ui/dispenser_drink_bg.png", [] { return dispenserWindow("Cool Drinks", 823); }, 2);
    cat.png("ui/dispenser_throw_bg.png", [] { return dispenserWindow("Things to Throw", 824); }, 2);

    cat.png("ui/gameplay/questoffer_bg.png", questOffer, 2);
    cat.png("ui/gameplay/questcomplete_bg.png", questComplete, 2);
    cat.png("ui/gameplay/vorrun_pleased.png", [] { return anvilVerdict(true); }, 2);
    cat.png("ui/gameplay/vorrun_displeased.png", [] { return anvilVerdict(false); }, 2);
    cat.png("ui/fountain_bg_drink.png", fountainQuestion, 2);
    cat.png("ui/fountain_bg_text.png", fountainResult, 2);
    cat.png("ui/gameplay/herring_god_bg.png", [] { return herringGod(false); }, 2);
    cat.png("ui/gameplay/herring_god_bg_slot.png", [] { return herringGod(true); }, 2);
    cat.png("ui/gameplay/levelup_bg.png", levelUp, 2);
    cat.claimSeries("ui/gameplay/levelup_tome", 0, 4);
    cat.add("ui/gameplay/levelup_tome0000", [](Output& out) {
        for (int f = 0; f < 4; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "ui/gameplay/levelup_tome%04d.png", f);
            // The float divisor is needed: whole-number division would give 0 for all four frames
            // and the book would stand still.
            out.writePng(name, levelUpTome(f / 4.0f));
        }
    });
    cat.png("ui/tutorial/tutorial_complete_bg.png", tutorialComplete, 2);
    addButtonStates(cat, "ui/tutorial/back_to_menu", "Back to Menu", 196, 40, 3, 17);
    addButtonStates(cat, "ui/tutorial/next_tutorial", "Next Lesson", 272, 40, 3, 17);
    addButtonStates(cat, "ui/fountain_dontdrink", "Leave It", 160, 32, 3, 16);
    addButtonStates(cat, "ui/fountain_drink", "Drink", 160, 32, 3, 16);
    addButtonStates(cat, "ui/dialog_gbut_accept", "Accept", 92, 32, 3, 15);
    addButtonStates(cat, "ui/dialog_gbut_decline", "Decline", 92, 32, 3, 15);
    cat.png("ui/scroll_bg.png", scrollBackground, 2);
    cat.png("ui/quality_star_full.png", [] {
        Image img(12, 12);
        // Filled and empty stars share these points, so they line up when the game shows them side
        // by side.
        const std::vector<float> pts = qualityStarPoints();
        fillShape(img, polygon(pts), rgb(0xffd030));
        return img;
    });
    cat.png("ui/quality_star_empty.png", [] {
        Image img(12, 12);
        const std::vector<float> pts = qualityStarPoints();
        strokeShape(img, polygon(pts), rgb(0x8a7a5a), 1);
        return img;
    });
}

}  // namespace gen
