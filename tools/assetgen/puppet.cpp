/*
 * Paints a jointed figure from a look, a pose and a view, and returns it as a finished sprite.
 * drawFigure derives ground, hip, neck and head points from the pose, then hangs limbs on them as
 * chains of polar steps. Its lambdas share those points, the scale s and the enlarged canvas,
 * which is also handed to drawHead and drawHeld. Later shapes cover earlier ones, so the order of
 * calls in each view's case decides what is in front. The canvas is then turned for a lying pose,
 * reduced, given binary transparency, outlined and finally thinned out for fading, in that order.
 */
#include "puppet.h"

#include "props.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr float kRad = 3.14159265f / 180.0f;

// Canvas position in pixels; y grows downward, so "up" is a smaller y.
struct Pt {
    float x, y;
};

// A negative length steps the opposite way, so polar(p, -10, 0) lies 10 above p. The neck, head
// and weapon tips depend on this, and it also flips the sideways sense: with a negative length, a
// positive angle moves toward -x.
Pt polar(Pt from, float length, float degreesFromDown) {
    // 0 degrees points down; positive turns toward +x (forward for a figure facing right).
    float a = degreesFromDown * kRad;
    return Pt{from.x + std::sin(a) * length, from.y + std::cos(a) * length};
}

void limb(Image& img, Pt a, Pt b, float r, Color c) {
    fillShape(img, capsule(a.x, a.y, b.x, b.y, r), c);
}

// A held thing drawn from the hand along a direction (degrees from down, forward positive).
void drawHeld(Image& img, Held held, Pt hand, float dir, float s) {
    // Lengths are in figure units, scaled by s. Negative ones run from the hand to the business
    // end and positive ones to the butt: at dir 0 along(-15) is 15 units straight above the hand,
    // and along(2.5) is just below it.
    auto along = [&](float len) { return polar(hand, len * s, dir); };
    switch (held) {
        case Held::Sword: {
            Pt tip = along(-15);
            limb(img, along(2.5f), hand, 0.9f * s, rgb(0x6a4020));
            // The crossguard is a short bar at right angles to the blade: dir's unit vector is
            // (sin, cos), so (cos, -sin) is its perpendicular, taken 2.5 units to both sides of a
            // point just beyond the hand.
            fillShape(img, capsule(along(-1.2f).x - 2.5f * s * std::cos(dir * kRad), along(-1.2f).y + 2.5f * s * std::sin(dir * kRad),
                                   along(-1.2f).x + 2.5f * s * std::cos(dir * kRad), along(-1.2f).y - 2.5f * s * std::sin(dir * kRad), 0.8f * s),
                      rgb(0xb08a30));
            fillShape(img, taperedCapsule(along(-1.5f).x, along(-1.5f).y, 1.3f * s, tip.x, tip.y, 0.4f * s), rgb(0xd8dde8));
            break;
        }
        case Held::Dagger: {
            Pt tip = along(-8);
            fillShape(img, taperedCapsule(hand.x, hand.y, 1.0f * s, tip.x, tip.y, 0.3f * s), rgb(0xd8dde8));
            break;
        }
        case Held::Axe: {
            Pt top = along(-14);
            limb(img, along(3), top, 0.8f * s, rgb(0x7a4a22));
            Pt headBase = along(-11);
            // The blade stands out on the dir + 90 side of the haft. At dir 0 that is +x: its
            // outer edge runs from 11 to 16 units above the hand, 5 units out, and slopes back to
            // the haft's top at 14.
            Pt blade = polar(headBase, 5 * s, dir + 90);
            fillShape(img, polygon({headBase.x, headBase.y, blade.x, blade.y, polar(blade, 5 * s, dir + 180).x, polar(blade, 5 * s, dir + 180).y,
                                    along(-14).x, along(-14).y}),
                      rgb(0xc8ccd4));
            break;
        }
        case Held::Mace: {
            Pt top = along(-12);
            limb(img, along(2), top, 0.8f * s, rgb(0x6a4020));
            fillShape(img, circle(top.x, top.y, 3 * s), rgb(0x8a8a94));
            fillShape(img, circle(top.x - 0.8f * s, top.y - 0.8f * s, 1.2f * s), rgb(0xc8c8d0));
            break;
        }
        case Held::Staff: {
            Pt top = along(-18), bottom = along(10);
            limb(img, bottom, top, 0.8f * s, rgb(0x7a5028));
            fillShape(img, circle(top.x, top.y, 2.2f * s), rgb(0x6ad0ff));
            fillShape(img, circle(top.x, top.y, 1 * s), rgb(0xe8fbff));
            break;
        }
        case Held::Crossbow: {
            Pt front = along(-9);
            limb(img, hand, front, 1.0f * s, rgb(0x7a5028));
            Pt bowA = polar(front, 5 * s, dir + 90), bowB = polar(front, 5 * s, dir - 90);
            limb(img, bowA, bowB, 0.8f * s, rgb(0x4a4a52));
            break;
        }
        case Held::Wand: {
            Pt tip = along(-8);
            limb(img, hand, tip, 0.6f * s, rgb(0x4a2a12));
            fillShape(img, circle(tip.x, tip.y, 1.4f * s), rgb(0xfff0a0));
            break;
        }
        case Held::Bottle: {
            Pt top = along(-5);
            fillShape(img, capsule(hand.x, hand.y, top.x, top.y, 1.8f * s), rgb(0x5ab0e0));
            fillShape(img, circle(top.x, top.y, 0.9f * s), rgb(0x8a5a2a));
            break;
        }
        case Held::Food: fillShape(img, ellipse(hand.x, hand.y - 1 * s, 2.4f * s, 2 * s), rgb(0xc87a3a)); break;
        default: break;
    }
}

// Paints the head around its centre c: bare head first, then headgear, then the face, so eyes stay
// visible over a helmet's band. The skull is complete in itself and returns early, taking no hair,
// headgear or open mouth.
void drawHead(Image& img, View view, const Look& look, Pt c, float s, const Pose& pose) {
    float r = 4.6f * s;
    Color hairC = look.hair;
    if (look.head == Head::Skull) {
        fillShape(img, circle(c.x, c.y, r), rgb(0xe8e0cc));
        if (view != View::Back) {
            // The side view has one eye socket, moved forward by ex together with the teeth; the
            // front view has two at 1.7 units either side of the centre, so ex is 0 there.
            float ex = view == View::Side ? 1.5f * s : 0;
            fillShape(img, circle(c.x + ex - (view == View::Front ? 1.7f * s : 0), c.y - 0.3f * s, 1.1f * s), look.glowEyes ? look.eyes : rgb(0x101010));
            if (view == View::Front) fillShape(img, circle(c.x + 1.7f * s, c.y - 0.3f * s, 1.1f * s), look.glowEyes ? look.eyes : rgb(0x101010));
            fillShape(img, rect(c.x - 1.5f * s + ex, c.y + 2.2f * s, 3 * s, 1.2f * s), rgb(0x2a2418));
        }
        return;
    }
    fillShape(img, circle(c.x, c.y, r), look.skin);
    switch (look.head) {
        case Head::Hair:
            // From behind, hair covers the whole head. In front it is clipped to a band ending
            // just above the eyes, and from the side that band is joined by a strip down the rear
            // half, leaving the face at +x bare.
            if (view == View::Back) fillShape(img, circle(c.x, c.y - 0.3f * s, r + 0.3f * s), hairC);
            else if (view == View::Front) fillShape(img, intersect(circle(c.x, c.y - 0.8f * s, r + 0.4f * s), rect(c.x - r - 1, c.y - r - 1, 2 * r + 2, r * 0.9f)), hairC);
            else fillShape(img, intersect(circle(c.x - 0.8f * s, c.y - 0.6f * s, r + 0.4f * s), unite(rect(c.x - r - 2, c.y - r - 2, 2 * r + 4, r * 0.9f), rect(c.x - r - 2, c.y - r, r * 0.9f, 2 * r))), hairC);
            break;
        // The hood takes its colour from look.hair. Except from behind, a smaller circle is cut
        // out so the skin already painted shows through, shifted forward in the side view.
        case Head::Hood:
            fillShape(img, view == View::Back ? circle(c.x, c.y - 0.5f * s, r + 1.2f * s)
                                              : subtract(circle(c.x, c.y - 0.5f * s, r + 1.2f * s), circle(c.x + (view == View::Side ? 1.5f * s : 0), c.y + 0.8f * s, r * 0.75f)),
                      hairC);
            break;
        case Head::Helmet:
            fillShape(img, intersect(circle(c.x, c.y - 0.3f * s, r + 0.8f * s), rect(c.x - r - 2, c.y - r - 2, 2 * r + 4, r + 1.5f * s)), look.armour);
            fillShape(img, rect(c.x - r - 0.5f * s, c.y - 0.2f * s, 2 * r + 1 * s, 1.2f * s), scaled(look.armour, 0.7f));
            break;
        case Head::Horns:
            fillShape(img, polygon({c.x - r * 0.6f, c.y - r * 0.6f, c.x - r * 1.4f, c.y - r * 1.8f, c.x - r * 0.2f, c.y - r * 0.9f}), rgb(0xd8ccb0));
            fillShape(img, polygon({c.x + r * 0.6f, c.y - r * 0.6f, c.x + r * 1.4f, c.y - r * 1.8f, c.x + r * 0.2f, c.y - r * 0.9f}), rgb(0xd8ccb0));
            break;
        default: break;
    }
    if (view == View::Back) return;
    // Face.
    Color eye = look.eyes;
    // The front view has two eyes and a mouth that grows with mouthOpen; the side view has a
    // single eye and a darker nose that sticks out 0.6 units past the head's edge, and ignores
    // mouthOpen.
    if (view == View::Front) {
        fillShape(img, rect(c.x - 2.3f * s, c.y - 0.2f * s, 1.3f * s, 1.4f * s), eye);
        fillShape(img, rect(c.x + 1.0f * s, c.y - 0.2f * s, 1.3f * s, 1.4f * s), eye);
        if (pose.mouthOpen > 0) fillShape(img, ellipse(c.x, c.y + 2.5f * s, 1.2f * s, 1.0f * s * pose.mouthOpen + 0.3f), rgb(0x3a0a0a));
    } else {
        fillShape(img, rect(c.x + 1.6f * s, c.y - 0.2f * s, 1.3f * s, 1.4f * s), eye);
        fillShape(img, rect(c.x + r - 0.6f * s, c.y + 0.6f * s, 1.2f * s, 1.0f * s), scaled(look.skin, 0.85f));
    }
}

}  // namespace

Image drawFigure(int w, int h, View view, const Look& look, const Pose& pose) {
    // Drawn upright at double resolution, then reduced: smoother limbs at this small size.
    const int k = 2;
    Image big(w * k, h * k);
    // Body measurements are multiplied by s, so at look.scale 1 one unit is one pixel of the
    // finished sprite. The sink and bob offsets use k alone and therefore stay in finished pixels
    // whatever the figure's scale.
    float s = look.scale * k;
    float bw = look.width;
    float groundY = h * k - 1.0f * k + pose.sink * k;
    float cx = w * k / 2.0f;
    float crouch = pose.crouch * 3 * s;
    // Crouch and positive bob both lower the hip. With h 48, scale 1 and a neutral pose, groundY
    // is 94 and the hip is at 94 - 21 = 73 on the canvas.
    float hipY = groundY - 10.5f * s + crouch + pose.bob * k;
    Pt hip{cx, hipY};
    float torsoLen = 11 * s;
    // Lean applies in the side view alone. The negative length builds the torso upward, so a
    // positive lean carries the neck toward -x, behind the hip, and a negative one carries it
    // forward. The head adds headTilt to the same angle, in every view.
    Pt neck = polar(hip, -torsoLen, pose.lean * (view == View::Side ? 1 : 0));
    Pt headC = polar(neck, -5.2f * s, pose.lean * (view == View::Side ? 1 : 0) + pose.headTilt);
    float legLen = 10.5f * s - crouch * 0.6f;
    float shoulderSpread = view == View::Side ? 0.0f : 4.2f * s * bw;
    Color outline = rgb(0x140c08);

    // The tunic and belt are horizontal bands intersected with the body shape, so they never spill
    // past its silhouette. Their heights are measured from the hip and they stay level when the
    // torso leans.
    auto torso = [&]() {
        float tw = 4.6f * s * bw * (view == View::Side ? 0.8f : 1.0f);
        Shape body = taperedCapsule(hip.x, hip.y - 1 * s, tw * 0.85f, neck.x, neck.y + 1.5f * s, tw);
        fillShape(big, body, look.mail ? look.armour : look.tunic);
        if (look.mail) {
            // A tunic over the mail: the lower half.
            fillShape(big, intersect(body, rect(0, hip.y - 6 * s, w * k, 7 * s)), look.tunic);
        }
        Pt beltA{hip.x - tw, hip.y - 2.5f * s}, beltB{hip.x + tw, hip.y - 2.5f * s};
        fillShape(big, intersect(body, rect(0, beltA.y - 0.9f * s, w * k, 1.8f * s)), look.belt);
        (void)beltB;
    };
    // A two-part leg hung from the hip, so bob moves the foot too. The shin follows 0.4 of the
    // thigh's angle and crouch bends it back; crouch is already scaled here, so pose.crouch 1 at
    // scale 1 gives 6, a bend of 24 degrees. The far leg is darkened to separate it from the near
    // one.
    auto leg = [&](float dx, float angle, bool front) {
        Pt h0{hip.x + dx, hip.y - 1 * s};
        Pt knee = polar(h0, legLen * 0.52f, angle);
        Pt foot = polar(knee, legLen * 0.5f, angle * 0.4f - crouch * 4);
        Color trousers = front ? look.trousers : scaled(look.trousers, 0.8f);
        limb(big, h0, knee, 2.0f * s * bw, trousers);
        limb(big, knee, foot, 1.8f * s * bw, trousers);
        Pt toe = view == View::Side ? Pt{foot.x + 2.2f * s, foot.y} : foot;
        limb(big, Pt{foot.x, foot.y - 1.2f * s}, toe, 1.7f * s, front ? look.boots : scaled(look.boots, 0.8f));
    };
    // Facing or turned away, the legs stand straight and lift in turn with the stride.
    auto standingLegs = [&]() {
        // The sign of stride picks the lifted foot: at 0.5 the left one rises 1.25 units and the
        // right stays down. Feet are placed from groundY rather than the hip, so bob and crouch
        // leave them planted.
        float liftL = std::max(0.0f, pose.stride) * 2.5f * s, liftR = std::max(0.0f, -pose.stride) * 2.5f * s;
        for (float side : {-1.0f, 1.0f}) {
            float lift = side < 0 ? liftL : liftR;
            Pt h{hip.x + side * 2.2f * s * bw, hip.y - 1 * s};
            limb(big, h, Pt{h.x, groundY - 1.5f * s - lift}, 2.0f * s * bw, look.trousers);
            limb(big, Pt{h.x, groundY - 2 * s - lift}, Pt{h.x, groundY - 1 * s - lift}, 2.0f * s, look.boots);
        }
    };
    // Angles accumulate along the arm: sh is measured from straight down, el from the upper arm
    // and weaponAngle from the forearm. With 30, 40 and -90, dir is -20, which puts a sword's tip
    // 5.1 units ahead of the hand and 14.1 above it.
    auto arm = [&](Pt shoulder, float sh, float el, bool front, Held held, float weaponAngle) {
        Pt elbow = polar(shoulder, 5.2f * s, sh);
        Pt hand = polar(elbow, 4.8f * s, sh + el);
        Color sleeve = look.mail ? look.armour : look.tunic;
        if (!front) sleeve = scaled(sleeve, 0.8f);
        limb(big, shoulder, elbow, 1.6f * s * bw, sleeve);
        limb(big, elbow, hand, 1.4f * s * bw, front ? look.skin : scaled(look.skin, 0.85f));
        if (held != Held::None) drawHeld(big, held, hand, sh + el + weaponAngle, s);
        // The fist is painted after the held thing so that it closes over the grip.
        fillShape(big, circle(hand.x, hand.y, 1.3f * s), front ? look.skin : scaled(look.skin, 0.85f));
    };
    // Positive stride pulls the rear hem further back in the side view; from behind, both hem
    // corners shift together, so the cape swings without widening. Nothing is painted for the
    // front view, which adds its own cloak edges.
    auto cape = [&]() {
        if (!look.cape) return;
        float sway = pose.stride * 2 * s;
        if (view == View::Side) {
            fillShape(big, polygon({neck.x - 1 * s, neck.y + 1 * s, neck.x - 4 * s - sway, hip.y + 3 * s, neck.x - 1 * s, hip.y + 4 * s}), look.cloak);
        } else if (view == View::Back) {
            fillShape(big, polygon({neck.x - 4.5f * s, neck.y + 1 * s, neck.x + 4.5f * s, neck.y + 1 * s, neck.x + 6 * s + sway, hip.y + 4 * s,
                                    neck.x - 6 * s + sway, hip.y + 4 * s}),
                      look.cloak);
        }
    };

    // The thigh swing in degrees: a stride of 1 puts the near leg 28 degrees forward and the far
    // leg 28 back.
    float step = pose.stride * 28;
    switch (view) {
        case View::Side: {
            // Painted from far to near: cape, far arm and leg, torso, near leg, head, then the
            // weapon arm, which can therefore pass in front of the face.
            cape();
            Pt shoulder = polar(neck, 1.5f * s, pose.lean);
            arm(shoulder, pose.armBackShoulder, pose.armBackElbow, false, pose.heldBack, 0);
            leg(0, -step, false);
            torso();
            leg(0, step, true);
            drawHead(big, view, look, headC, s, pose);
            arm(shoulder, pose.armFrontShoulder, pose.armFrontElbow, true, pose.held, pose.weaponAngle);
            break;
        }
        case View::Front: {
            // The legs lift in turn; arms hang at the sides (the weapon hand on the viewer's left).
            standingLegs();
            torso();
            Pt sl{neck.x - shoulderSpread, neck.y + 1.5f * s}, sr{neck.x + shoulderSpread, neck.y + 1.5f * s};
            // In the front view the arms swing sideways: forward angles become outward ones.
            arm(sl, -pose.armFrontShoulder * 0.9f - 8, -pose.armFrontElbow * 0.5f, true, pose.held, pose.weaponAngle - 30);
            // The 8 degrees keep a hanging arm clear of the body, opposite in sign for the two
            // sides. Both arms pass true for front, so neither is darkened.
            arm(sr, pose.armBackShoulder * 0.9f + 8, pose.armBackElbow * 0.5f, true, pose.heldBack, 0);
            if (look.cape) {
                fillShape(big, polygon({sl.x - 1 * s, sl.y - 1 * s, sl.x - 2.5f * s, hip.y + 2 * s, sl.x + 0.5f * s, hip.y}), look.cloak);
                fillShape(big, polygon({sr.x + 1 * s, sr.y - 1 * s, sr.x + 2.5f * s, hip.y + 2 * s, sr.x - 0.5f * s, hip.y}), look.cloak);
            }
            drawHead(big, view, look, headC, s, pose);
            break;
        }
        // The weapon arm's angles here are the exact negatives of the front view's, making the two
        // views mirror images: with all pose angles at 0, dir is 38 here and -38 there. Painting
        // this arm first lets torso, cape and head cover a weapon that leans inward.
        case View::Back: {
            Pt sl{neck.x - shoulderSpread, neck.y + 1.5f * s}, sr{neck.x + shoulderSpread, neck.y + 1.5f * s};
            // The weapon hand is on the viewer's right from behind; drawn first when raised
            // behind the head.
            arm(sr, pose.armFrontShoulder * 0.9f + 8, pose.armFrontElbow * 0.5f, true, pose.held, -pose.weaponAngle + 30);
            standingLegs();
            torso();
            cape();
            arm(sl, -pose.armBackShoulder * 0.9f - 8, -pose.armBackElbow * 0.5f, true, pose.heldBack, 0);
            drawHead(big, view, look, headC, s, pose);
            break;
        }
    }
    (void)outline;
    // Lying down: the figure turns about its feet onto its back (head toward the rear), and
    // slides forward so it lies across the middle of the picture.
    if (pose.lie > 0) {
        // A second canvas is needed because the loop still reads the upright figure while writing
        // the turned one.
        Image turned(big.width(), big.height());
        float a = -90.0f * pose.lie * kRad;  // counter-clockwise on screen
        float shift = 16 * s * pose.lie;
        float pivotX = cx, pivotY = groundY;
        float ca = std::cos(a), sa = std::sin(a);
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x) {
                float dx = x + 0.5f - shift - pivotX, dy = y + 0.5f - pivotY;
                // Inverse rotation: where this pixel came from in the upright figure.
                float sx = pivotX + dx * ca + dy * sa;
                // At lie 1, ca is about 0 and sa is -1, so a pixel 20 to the left of the shifted
                // pivot reads the point 20 above the feet: the head ends up on the left.
                float sy = pivotY - dx * sa + dy * ca;
                // Floor rather than a plain cast, which would round -0.4 to 0 and repeat the edge
                // column. Source positions can lie outside the canvas, so this relies on get
                // accepting such coordinates.
                turned.set(x, y, big.get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
            }
        big = turned;
    }
    Image img = big.resized(w, h);
    // Binary transparency for the sprite format, then the outline.
    solidify(img, pose.tint);
    // Outlining after the reduction keeps the line one finished pixel wide, and doing it after
    // solidify keeps the tint off it.
    Image out = outlineSprite(img);
    // Fading removes whole pixels in an ordered 4 by 4 pattern, so the sprite never gains partial
    // alpha. A fade of 0.5 gives 8 and clears the cells holding 0 to 7, half of them; 1 gives 16
    // and clears every pixel. Coming after the outline, it leaves the holes without dark rims.
    if (pose.fade > 0) {
        static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pose.fade * 16 > bayer[y % 4][x % 4]) out.set(x, y, Color{});
    }
    return out;
}

}  // namespace gen
