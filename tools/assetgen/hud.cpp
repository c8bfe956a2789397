// The game screen's heads-up pictures: the 1024-pixel bottom bar with its wells for the belts,
// gauges, portrait and buttons laid out where the game draws into them; the gauges, HUD buttons,
// digits, hot spots and the hero's portrait in its eight expressions and three states of health.

#include "modules.h"
#include "noise.h"
#include "props.h"
#include "rng.h"
#include "ui_style.h"

#include <cmath>

namespace gen {

namespace {

// Paints each HUD picture in code and registers it under the path it is saved to. addHudAssets
// hands the catalogue one painter for each file, with sizes, colours and states bound in lambdas.
// The painters share no state, but their sizes are tied together: each well in bottomBar is cut
// slightly larger than the gauge, slot or portrait that lands in it, so changing one means
// changing the other. Within a painter, later shapes cover earlier ones, so the order of calls is
// part of the picture.
constexpr int kBarW = 1024, kBarH = 120;

Image bottomBar() {
    Image img(kBarW, kBarH);
    // The body: dark slate under a bronze rim, with a raised crown behind the portrait.
    Shape body = unite(roundRect(0, 10, kBarW, kBarH - 10, 8), roundRect(452, 0, 120, 40, 14));
    // Made at the size of the bar, so the pixel coordinates of the fill can look it up directly.
    Image slateImg = slate(kBarW, kBarH, 501, false);
    fillShape(img, body, [&](float x, float y) { return slateImg.get(static_cast<int>(x), static_cast<int>(y)); });
    strokeShape(img, offset(body, -2), withAlpha(palette::kBronze, 0.95f), 3);
    // A thin light line along the middle of the wider bronze one gives the rim its highlight.
    strokeShape(img, offset(body, -2), withAlpha(palette::kBronzeLight, 0.5f), 1);
    strokeShape(img, body, rgb(0x0a0604), 1.5f);
    // HUD button row.
    inset(img, 2, 16, 282, 28, 5);
    // Money: the pile at (6, 56), the amount centred on (83, 61).
    inset(img, 4, 50, 126, 36, 6);
    // Item belt: nine slots of 36 from x 134, y 56.
    for (int i = 0; i < 9; ++i) inset(img, 134.0f + 36 * i, 56, 35, 35, 4);
    // Life gauge (400 x 20 at 58, 92) and mana gauge (at 568, 92), experience (382 at 576, 85).
    inset(img, 56, 90, 404, 24, 6, rgb(0x1a0606));
    // Two pixels of margin on each side of the 400 x 20 gauge.
    inset(img, 566, 90, 404, 24, 6, rgb(0x06081a));
    // This well covers rows 84 to 91 and the mana well starts at row 90, so it must be drawn
    // second to keep its lower edge whole.
    inset(img, 574, 84, 386, 8, 3, rgb(0x120e04));
    // Active item box (32 x 32 at 578, 43) and the quick bar: ten slots of 36 from x 626, y 47.
    inset(img, 576, 41, 36, 36, 5, rgb(0x1a1208));
    strokeShape(img, roundRect(575, 40, 38, 38, 5), withAlpha(palette::kBronzeLight, 0.8f), 1.5f);
    // Each slot is 35 wide on a step of 36, leaving a one-pixel gap. The tenth starts at x 950 and
    // ends at 985.
    for (int i = 0; i < 10; ++i) inset(img, 626.0f + 36 * i, 47, 35, 35, 4);
    // The portrait well (96 x 96 at 464, 20) in a bronze frame.
    inset(img, 462, 18, 100, 100, 8, rgb(0x0c0a08));
    // Reaches four pixels beyond the well at the left, right and top, and ends at row 120, the
    // bottom of the bar.
    bronzeFrame(img, 458, 14, 108, 106, 5, 10);
    // Small labels.
    TextStyle label = buttonLabel(9, 0);
    label.bold = false;
    drawTextAt(img, "BELT", 134, 45, label);
    drawTextAt(img, "SKILLS", 626, 36, label);
    drawTextAt(img, "ACTIVE", 577, 30, label);
    return img;
}

// Paints a full gauge pixel by pixel: a vertical gradient, then grain, then a bright streak, then
// the segment marks. The fixed noise seed gives gauges of the same size the same grain.
Image gauge(int w, int h, Color top, Color bottom, Color shine) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 on the top row to 1 on the bottom one. The max keeps a gauge one pixel
            // high from dividing by zero.
            float t = static_cast<float>(y) / std::max(1, h - 1);
            Color c = mix(top, bottom, t);
            // Dividing x by more than y stretches the grain sideways, along the bar.
            float n = valueNoise(x / 6.0f, y / 3.0f, 77);
            c = scaled(c, 0.9f + 0.15f * n);
            // The streak sits on rows 1 and 2, leaving row 0 as a darker edge. It comes before the
            // marks so that they darken it too.
            if (y == 1 || y == 2) c = mix(c, shine, 0.5f);
            // Faint segment marks every 40 pixels.
            if (x % 40 == 39) c = scaled(c, 0.75f);
            img.set(x, y, c);
        }
    return img;
}

Image quickbarSelect() {
    Image img(36, 36);
    // The glow has its own image so that the blur softens it alone. The crisp outline is drawn
    // over it afterwards.
    Image glow(36, 36);
    strokeShape(glow, roundRect(2, 2, 32, 32, 5), rgb(0xffe070, 0.9f), 3);
    img.draw(blurred(glow, 1.5f), 0, 0);
    strokeShape(img, roundRect(2, 2, 32, 32, 5), rgb(0xfff6c0), 1.5f);
    return img;
}

// A checkerboard of opaque black, with the other pixels left unset. An even size lets copies tile
// without a seam, since column 0 continues the pattern of the last column.
Image dither(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x + y) % 2 == 0) img.set(x, y, rgb(0x000000, 1.0f));
    return img;
}

Image digit(int d) {
    Image img(12, 16);
    TextStyle st;
    st.size = 13;
    st.bold = true;
    st.top = rgb(0xffffff);
    st.bottom = rgb(0xffd870);
    st.outline = rgb(0x000000);
    st.outlineWidth = 1;
    drawTextCentred(img, std::to_string(d), 6, 8, st);
    return img;
}

Image addSkillButton() {
    // The two bars cross at (7, 7), the centre of the 14-pixel button, and form a plus. The
    // callback ignores its second argument, so the plus looks the same whatever is passed.
    return glyphButton(14, 14, 0, true, [](Image& img, int) {
        fillShape(img, rect(6, 3, 2, 8), rgb(0xfff0b0));
        fillShape(img, rect(3, 6, 8, 2), rgb(0xfff0b0));
    });
}

Image hotspot(bool lit) {
    Image img(12, 12);
    // A radius of 5.5 leaves half a pixel around the disc for its outline.
    fillShape(img, circle(6, 6, 5.5f), lit ? rgb(0xffd870) : rgb(0x6a5a3a));
    strokeShape(img, circle(6, 6, 5.5f), rgb(0x1a1006), 1);
    TextStyle st;
    st.size = 8;
    st.bold = true;
    // The text contrasts with the disc: dark on the lit one, pale on the unlit one. Equal top and
    // bottom colours make it flat.
    st.top = st.bottom = lit ? rgb(0x2a1606) : rgb(0xf0e0b0);
    drawTextCentred(img, "?", 6, 6, st);
    return img;
}

Image itemsTab() {
    Image img(120, 32);
    // The panel is 40 high but the image only 32, so its lower edge and bottom corners fall
    // outside and the tab looks open below.
    Image p = panel(120, 40, 511, PanelFill::Slate, 3, 8);
    img.draw(p, 0, 0);
    drawTextCentred(img, "Belt: right-click", 60, 14, buttonLabel(10, 0), 110);
    return img;
}

// HUD buttons: a small plate with a glyph and a word. State 3 is the attention look.
Image hudButton(const std::string& word, int glyph, int state) {
    // The plate gets no text of its own, because the word is drawn later, to the right of the
    // glyph. State 3 borrows the plate of state 1.
    Image img = button(56, 24, "", state == 3 ? 1 : state);
    Color c = state == 1 || state == 3 ? rgb(0xfff2c0) : rgb(0xe8c070);
    // In state 2 the glyph and the word move down one pixel together, as if pressed in.
    float dy = state == 2 ? 1 : 0;
    // The numbers follow the order of the buttons table in addHudAssets, so reordering one means
    // reordering the other. A number without a case of its own gets the scroll.
    switch (glyph) {
        case 0:  // menu: three bars
            for (int i = 0; i < 3; ++i) fillShape(img, rect(7, 7 + dy + i * 4, 8, 2), c);
            break;
        case 1:  // character: a bust
            fillShape(img, circle(11, 8 + dy, 3), c);
            fillShape(img, ellipse(11, 17 + dy, 6, 4), c);
            break;
        case 2:  // inventory: a bag
            fillShape(img, ellipse(11, 14 + dy, 6, 5.5f), c);
            fillShape(img, rect(9, 6 + dy, 4, 4), c);
            break;
        case 3:  // skills: a star
            fillShape(img, polygon({11, 4 + dy, 13, 10 + dy, 18, 10 + dy, 14, 14 + dy, 16, 20 + dy, 11, 16 + dy, 6, 20 + dy, 8, 14 + dy, 4, 10 + dy, 9, 10 + dy}), c);
            break;
        default:  // quests: a scroll with a mark
            fillShape(img, roundRect(6, 5 + dy, 11, 14, 2), c);
            fillShape(img, rect(8, 8 + dy, 7, 1.2f), rgb(0x3a2410));
            fillShape(img, rect(8, 11 + dy, 7, 1.2f), rgb(0x3a2410));
            fillShape(img, rect(8, 14 + dy, 5, 1.2f), rgb(0x3a2410));
            break;
    }
    TextStyle st = buttonLabel(9, state == 3 ? 1 : state);
    drawTextCentred(img, word, 36, 12 + dy, st, 34);
    // The bright outline is what separates state 3 from state 1. It comes last so that nothing
    // covers it.
    if (state == 3) strokeShape(img, roundRect(1, 1, 54, 22, 6), rgb(0xffe070), 2);
    return img;
}

// ---- the hero's portrait

enum Expression { Stare, LookLeft, LookRight, Blink, Grin, Ooo, Ow, Sad };

// Paints from back to front: wall, shoulders, neck and ears, head, hair, eyes, mouth, wounds. The
// expression changes only eyes, brows and mouth, while health changes the skin and the wounds, so
// the two combine freely.
Image portrait(Expression e, int health) {
    const int S = 96;
    Image img(S, S);
    // Background: torchlit stone.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // The noise counts in full at the top and about a third as much at the bottom row, so
            // the wall darkens downwards.
            float n = fbm(x / 14.0f, y / 14.0f, 601, 3);
            img.set(x, y, mix(rgb(0x2a2018), rgb(0x5a4028), n * (1 - y / 140.0f)));
        }
    // Skin is chosen by exact value but wounds by threshold, so health should be 100, 50 or 25. A
    // value of 75 would get the third skin tone and no wounds.
    Color skin = health == 100 ? rgb(0xe2b28c) : health == 50 ? rgb(0xd8a482) : rgb(0xc89a80);
    Color hair = rgb(0x5a3418);
    // Shoulders in mail and a cloak.
    fillShape(img, ellipse(48, 106, 44, 30), rgb(0x6a6a74));
    for (int i = 0; i < 9; ++i) fillShape(img, ellipse(14 + i * 9.0f, 88, 5, 3), rgb(0x8a8a94));
    fillShape(img, polygon({4, 96, 20, 76, 30, 96}), rgb(0x7a1e1a));
    fillShape(img, polygon({92, 96, 76, 76, 66, 96}), rgb(0x7a1e1a));
    // Neck, head, ears.
    fillShape(img, rect(40, 60, 16, 18), scaled(skin, 0.85f));
    // The ears are drawn before the head, which covers their inner edges.
    fillShape(img, ellipse(24, 46, 4, 7), scaled(skin, 0.9f));
    fillShape(img, ellipse(72, 46, 4, 7), scaled(skin, 0.9f));
    Shape head = ellipse(48, 44, 22, 27);
    // The centre of the gradient lies up and left of the centre of the head, so the light seems to
    // come from there.
    fillBevelled(img, head, radial(42, 36, 34, scaled(skin, 1.08f), scaled(skin, 0.82f)), 4, 0.25f);
    // Hair and a scruffy beard.
    fillShape(img, intersect(ellipse(48, 32, 25, 21), rect(0, 0, 96, 34)), hair);
    fillShape(img, polygon({25, 34, 30, 22, 36, 30}), hair);
    fillShape(img, polygon({71, 34, 66, 22, 60, 30}), hair);
    // The beard ellipse is cut off above y = 56 to keep it off the cheeks. It must precede the
    // mouth, which lies inside it.
    fillShape(img, intersect(ellipse(48, 60, 19, 13), rect(0, 56, 96, 40)), scaled(hair, 1.15f));
    // Eyes.
    float look = e == LookLeft ? -3.0f : e == LookRight ? 3.0f : 0.0f;
    // The eyes lie nine pixels either side of x = 48, the middle of the face.
    for (float ex : {39.0f, 57.0f}) {
        if (e == Blink) {
            fillShape(img, capsule(ex - 5, 43, ex + 5, 43, 1.2f), rgb(0x3a2010));
        } else {
            fillShape(img, ellipse(ex, 43, 5.5f, e == Ooo ? 4.2f : 3.4f), rgb(0xf4f0e8));
            // Iris, pupil and glint shift together while the white stays. A shift of 3 plus the
            // iris radius of 2.4 stays just within the white's half-width of 5.5.
            fillShape(img, circle(ex + look, 43, 2.4f), rgb(0x3a5a8a));
            fillShape(img, circle(ex + look, 43, 1.2f), rgb(0x0a0a0a));
            fillShape(img, circle(ex + look - 0.8f, 42, 0.6f), rgb(0xffffff));
        }
        // Brows.
        float tilt = e == Sad ? -2.0f : e == Ow ? 2.5f : e == Grin ? -0.5f : 0.0f;
        // Mirrors the slope for the right brow. With Ow the tilt is 2.5, so both outer ends sit at
        // 38.5 and both inner ends at 33.5.
        float side = ex < 48 ? 1.0f : -1.0f;
        fillShape(img, capsule(ex - 6, 36 + tilt * side, ex + 6, 36 - tilt * side, 1.4f), hair);
    }
    // Nose.
    fillShape(img, polygon({48, 44, 44, 54, 50, 55}), scaled(skin, 0.8f));
    // Mouth.
    Color lip = rgb(0x8a3a2a);
    // Stare, both sideways looks and Blink share the plain line in the default case.
    switch (e) {
        case Grin:
            // Only the lower half of the ellipse is kept, giving a flat top edge for the row of
            // teeth.
            fillShape(img, intersect(ellipse(48, 60, 9, 6), rect(0, 60, 96, 10)), rgb(0x3a0a0a));
            fillShape(img, rect(41, 60, 14, 2), rgb(0xf0eee0));
            break;
        case Ooo: fillShape(img, ellipse(48, 63, 3.5f, 4.5f), rgb(0x3a0a0a)); break;
        case Ow: fillShape(img, polygon({40, 64, 56, 62, 54, 66, 42, 67}), rgb(0x3a0a0a)); break;
        // Cutting away a second ellipse two pixels lower leaves an arch with its corners turned
        // down.
        case Sad: fillShape(img, subtract(ellipse(48, 66, 8, 4), ellipse(48, 68, 8, 3.5f)), lip); break;
        default: fillShape(img, capsule(42, 63, 54, 63, 1.3f), lip); break;
    }
    // Wounds: bruises and blood as health falls.
    if (health <= 50) {
        fillShape(img, ellipse(58, 52, 6, 4), rgb(0x6a3a6a, 0.45f));
        fillShape(img, capsule(33, 30, 38, 40, 1.2f), rgb(0xa01010));
    }
    if (health <= 25) {
        fillShape(img, ellipse(38, 52, 6, 5), rgb(0x5a2a5a, 0.5f));
        fillShape(img, capsule(60, 24, 56, 40, 1.6f), rgb(0xb01010));
        // Starts where the previous streak ends and is thinner, so the two read as one trickle.
        fillShape(img, capsule(56, 40, 57, 50, 1.0f), rgb(0x9a0a0a));
        fillShape(img, rect(26, 74, 44, 3), rgb(0xf0e8e0));  // a bandage across the neck
    }
    // Applied last so that it shades the whole picture, wounds included.
    vignette(img, 0.5f);
    return img;
}

}  // namespace

void addHudAssets(Catalogue& cat, const Context&) {
    cat.png("ui/gameplay/bottombar_bg.png", bottomBar, 4);
    // Each gauge is drawn full, at the size its well in bottomBar expects. The mana gauges differ
    // only in colour.
    cat.png("ui/gameplay/lifebar0.png", [] { return gauge(400, 20, rgb(0xe04a3a), rgb(0x7a0e0a), rgb(0xffb0a0)); });
    cat.png("ui/gameplay/manabar0.png", [] { return gauge(400, 20, rgb(0x4a7ae8), rgb(0x0e1e7a), rgb(0xb0c8ff)); });
    cat.png("ui/gameplay/manabar1.png", [] { return gauge(400, 20, rgb(0xb8e0ff), rgb(0x5a9ae0), rgb(0xffffff)); });
    cat.png("ui/gameplay/expbar0.png", [] { return gauge(382, 6, rgb(0xffe27a), rgb(0xb8860a), rgb(0xfff6d0)); });
    cat.png("ui/ability_quickbar_select.png", quickbarSelect);
    cat.png("ui/32x32_dither.png", [] { return dither(32); });
    cat.png("ui/64x64_dither.png", [] { return dither(64); });
    // The digit is captured by value, so each recipe keeps its own number after the loop moves on.
    for (int d = 0; d < 10; ++d) cat.png("ui/digit_" + std::to_string(d) + ".png", [d] { return digit(d); });
    cat.png("ui/gameplay/button_addskill.png", addSkillButton);
    cat.png("ui/gameplay/tooltip_hotspot0.png", [] { return hotspot(false); });
    cat.png("ui/gameplay/tooltip_hotspot1.png", [] { return hotspot(true); });
    cat.png("ui/game_popup_items.png", itemsTab);
    const std::pair<const char*, const char*> buttons[] = {
        {"menu", "Menu"}, {"character", "Hero"}, {"inventory", "Pack"}, {"skills", "Skills"}, {"quests", "Quests"}};
    for (int i = 0; i < 5; ++i)
        for (int s = 0; s < 4; ++s) {
            // Name and state run together: the first button in state 0 becomes
            // game_button_menu0.png. Five buttons in four states make 20 files.
            std::string path = std::string("ui/minimal/game_button_") + buttons[i].first + std::to_string(s) + ".png";
            std::string word = buttons[i].second;
            cat.png(path, [word, i, s] { return hudButton(word, i, s); });
        }
    // The names must stay in the order of the Expression enum, because the index is cast to it
    // below. Swapping two would save faces under the wrong names. Three health levels of eight
    // faces make 24 portraits.
    const char* expressions[] = {"stare", "lookleft", "lookright", "blink", "grin", "ooo", "ow", "sad"};
    for (int health : {100, 50, 25})
        for (int e = 0; e < 8; ++e)
            cat.png("ui/portrait/portrait_" + std::to_string(health) + "_" + expressions[e] + ".png",
                    [e, health] { return portrait(static_cast<Expression>(e), health); });
}

}  // namespace gen
