// The hero's animations: one sprite file per action and facing, drawn with the puppet. Frames
// are 48 x 48 (96 x 96 on screen), feet on the bottom row, so weapon swings have room.

#include "modules.h"
#include "props.h"
#include "puppet.h"
#include "rng.h"
#include "sprite_out.h"

#include <cmath>
#include <functional>

namespace gen {

namespace {

// Turns pose functions into sprite recipes for the hero. addHeroAssets pairs a path, a facing, a
// frame count and a pose function, and addAnimation registers a lambda that samples the pose over
// t, draws each result and writes the sprite. The pose functions keep no state, so each frame
// depends only on its t. Left and right share the same poses, since left is the side view
// mirrored.
constexpr int kW = 48, kH = 48;
constexpr float kPi = 3.14159265f;

enum class Facing { Down, Left, Up, Right };

View viewOf(Facing f) { return f == Facing::Down ? View::Front : f == Facing::Up ? View::Back : View::Side; }

// One animation: `frames` frames, each posed by `pose(t)` with t from 0 to 1 (the last frame
// reaches 1 for one-shot animations, so a death ends lying down).
void addAnimation(Catalogue& cat, const std::string& path, Facing facing, int frames, int delay, bool oneShot,
                  std::function<Pose(float)> pose, Look look = Look()) {
    // The lambda captures by value, so it owns its path, look and pose function after this call
    // has returned.
    cat.add(path, [=](Output& out) {
        SpriteFrames sf;
        for (int f = 0; f < frames; ++f) {
            // A one-shot of 5 frames samples 0, 0.25, 0.5, 0.75 and 1. A loop of 4 samples 0,
            // 0.25, 0.5 and 0.75, because a frame at 1 would repeat the one at 0. The frames > 1
            // test keeps a single-frame one-shot from dividing by zero.
            float t = oneShot && frames > 1 ? static_cast<float>(f) / (frames - 1) : static_cast<float>(f) / frames;
            Image img = drawFigure(kW, kH, viewOf(facing), look, pose(t));
            // Left and right both use the side view, so only this flip tells them apart.
            if (facing == Facing::Left) img = img.flippedX();
            sf.frames.push_back(img);
        }
        sf.delays = {delay};
        writeSprite(out, path, sf);
    });
}

// One full sine cycle, so the loop closes without a jump. The four frames give a bob of 0, -0.5, 0
// and 0.5, where negative is up.
Pose idlePose(float t) {
    Pose p;
    p.bob = -0.5f * std::sin(t * 2 * kPi);
    p.armFrontShoulder = 8 + 2 * std::sin(t * 2 * kPi);
    p.armBackShoulder = -8;
    return p;
}

Pose runPose(float t) {
    Pose p;
    float s = std::sin(t * 2 * kPi);
    p.stride = s;
    // The absolute value makes the body rise twice per cycle, once for each step. It is highest,
    // at -1.2, when the stride is 0 and the legs pass each other.
    p.bob = -std::fabs(std::cos(t * 2 * kPi)) * 1.2f;
    p.lean = 6;
    // The arms swing with opposite signs, the front one against the stride.
    p.armFrontShoulder = -30 * s;
    p.armFrontElbow = -30;
    p.armBackShoulder = 30 * s;
    p.armBackElbow = -30;
    return p;
}

// With three frames the half sine gives 0, 1 and 0, so the full recoil and the strongest red fall
// on the middle frame alone.
Pose hitPose(float t) {
    Pose p;
    p.lean = -14 * std::sin(t * kPi);
    p.armFrontShoulder = 40 * std::sin(t * kPi);
    p.armFrontElbow = -60;
    p.armBackShoulder = -30;
    p.headTilt = -10 * std::sin(t * kPi);
    p.tint = Color{1, 0.2f, 0.2f, 0.55f * std::sin(t * kPi)};
    return p;
}

// A swing: wind up behind, strike forward, follow through, recover.
Pose swingPose(float t, Held held) {
    Pose p;
    p.held = held;
    // Wind is 1 with the weapon fully raised and -1 at the end of the strike. It climbs until t =
    // 0.3, falls to -1 by 0.65 and stays there until 0.85. Five frames give about 0, 0.83, -0.14,
    // -1 and 0.
    float wind = t < 0.3f ? t / 0.3f : 1 - std::min(1.0f, (t - 0.3f) / 0.35f) * 2;
    // Replaces the held -1 with a climb back to 0, so the last frame returns to the starting pose.
    if (t > 0.85f) wind = -1 + (t - 0.85f) / 0.15f;
    // The two halves of wind are scaled apart: the wind-up lifts the shoulder from 20 to 150,
    // while the follow-through lowers it only to 0.
    p.armFrontShoulder = 20 + 130 * std::max(0.0f, wind) - 20 * std::max(0.0f, -wind);
    p.armFrontElbow = -20 + 10 * wind;
    p.weaponAngle = 150 + 30 * wind;
    p.lean = 8 - 10 * wind;
    p.stride = 0.35f;
    p.armBackShoulder = -20;
    return p;
}

Pose thrustPose(float t, Held held) {
    Pose p;
    p.held = held;
    float reach = std::sin(t * kPi);
    p.armFrontShoulder = 60 + 30 * reach;
    // The elbow straightens from -50 to 0 as the shoulder rises, so the arm is fully extended at t
    // = 0.5 and folds again afterwards.
    p.armFrontElbow = -50 + 50 * reach;
    p.weaponAngle = held == Held::Staff ? 90 : 180;
    p.lean = 4 + 8 * reach;
    p.stride = 0.4f * reach;
    return p;
}

// Both arms stay fixed and only the lean moves, so the aim holds steady through the recoil.
Pose aimPose(float t) {
    Pose p;
    p.held = Held::Crossbow;
    p.armFrontShoulder = 85;
    p.armFrontElbow = -5;
    p.weaponAngle = 180;
    p.armBackShoulder = 70;
    p.armBackElbow = -20;
    p.lean = -4 * std::sin(t * kPi);  // the recoil
    return p;
}

Pose throwPose(float t) {
    Pose p;
    // The dagger leaves the hand just after the arm peaks at t = 0.4. Of the five frames, the
    // first two show it and the last three an empty hand.
    p.held = t < 0.5f ? Held::Dagger : Held::None;
    // Rises to 1 at t = 0.4, then falls to -1 at the end, taking the shoulder from 40 up to 160
    // and down to -80.
    float wind = t < 0.4f ? t / 0.4f : 1 - (t - 0.4f) / 0.6f * 2;
    p.armFrontShoulder = 40 + 120 * wind;
    p.armFrontElbow = -40;
    p.weaponAngle = 180;
    p.lean = 6 - 8 * wind;
    p.stride = 0.4f;
    return p;
}

Pose kickPose(float t) {
    Pose p;
    float k = std::sin(t * kPi);
    // The stride goes beyond the 1 that running reaches. Four frames sample t at 1/3 and 2/3, so
    // the widest one drawn is about 1.39.
    p.stride = k * 1.6f;
    p.lean = -8 * k;
    p.armFrontShoulder = -30 * k;
    p.armBackShoulder = 30 * k;
    p.armFrontElbow = -50;
    return p;
}

Pose wandPose(float t) {
    Pose p;
    p.held = Held::Wand;
    // A whole sine cycle: the shoulder goes 60, 100, 60, 20, 60 over the five frames, ending where
    // it began.
    p.armFrontShoulder = 60 + 40 * std::sin(t * 2 * kPi);
    p.armFrontElbow = -30;
    p.weaponAngle = 170;
    return p;
}

Pose castPose(float t) {
    Pose p;
    // Eases up to 1 at t = 2/3 and is clamped there, so the arms stay raised through the last two
    // of five frames.
    float raise = std::sin(std::min(1.0f, t * 1.5f) * kPi / 2);
    p.armFrontShoulder = 30 + 120 * raise;
    p.armBackShoulder = 30 + 100 * raise;
    p.armFrontElbow = -10;
    p.armBackElbow = -10;
    p.bob = -raise;
    p.tint = Color{0.6f, 0.8f, 1, 0.35f * raise};
    return p;
}

Pose diePose(float t) {
    Pose p;
    // Reaches 1 at about t = 0.77, so the last two of six frames lie flat.
    p.lie = std::min(1.0f, t * 1.3f);
    p.armFrontShoulder = 30 + 60 * t;
    p.armBackShoulder = -30;
    p.crouch = 0.3f * std::sin(t * kPi);
    p.tint = Color{0.3f, 0.3f, 0.3f, 0.3f * t};
    return p;
}

Pose poisonPose(float t) {
    Pose p = diePose(t);
    // Set after diePose so that green replaces its grey. It reaches full strength at half time,
    // while the body is still falling.
    p.tint = Color{0.3f, 0.8f, 0.2f, 0.5f * std::min(1.0f, t * 2)};
    return p;
}

Pose drinkPose(float t) {
    Pose p;
    p.heldBack = Held::Bottle;
    p.held = Held::None;
    // The hand peaks near t = 0.42 and is down again by 0.83, which leaves the last frame at rest.
    float up = std::sin(std::min(1.0f, t * 1.2f) * kPi);
    p.armFrontShoulder = 40 + 100 * up;
    p.armFrontElbow = -120 * up;
    p.held = Held::Bottle;
    p.heldBack = Held::None;
    p.weaponAngle = 180;
    p.headTilt = -20 * up;
    return p;
}

Pose eatPose(float t) {
    Pose p;
    // The absolute sine makes three humps, and the mouth opens by the same value that lifts the
    // hand, so the two stay in step.
    float up = std::fabs(std::sin(t * 3 * kPi));
    p.held = Held::Food;
    p.armFrontShoulder = 60 + 70 * up;
    p.armFrontElbow = -110 * up;
    p.mouthOpen = up;
    return p;
}

Pose levelUpPose(float t) {
    // Speeding up castPose brings the arms fully up by about t = 0.44. Its tint and bob are
    // overwritten below, so those lines must follow this call.
    Pose p = castPose(std::min(1.0f, t * 1.5f));
    p.tint = Color{1, 0.95f, 0.5f, 0.5f * std::sin(t * kPi)};
    p.bob = -3 * std::sin(t * kPi);
    return p;
}

Pose victoryPose(float t) {
    // Both fists up, a hop at the height of it.
    Pose p;
    const float up = std::min(1.0f, t * 2.5f);
    p.armFrontShoulder = 10 + 160 * up;
    p.armBackShoulder = -10 + 170 * up;
    p.armFrontElbow = -10 - 20 * up;
    p.armBackElbow = -10 - 20 * up;
    p.bob = -6 * std::sin(t * kPi);
    // The crouch is gone by t = 0.25, before the hop peaks at 0.5, so it reads as the push-off.
    p.crouch = 0.3f * std::max(0.0f, 1 - t * 4);
    p.headTilt = -10 * up;
    p.mouthOpen = up;
    return p;
}

Pose sleepPose(float t) {
    Pose p;
    p.lie = 1;
    p.bob = -0.4f * std::sin(t * 2 * kPi);
    p.armFrontShoulder = 20;
    return p;
}

Pose longIdlePose(float t) {
    // A stretch and a yawn.
    Pose p = idlePose(t);
    // Zero at both ends, so the stretch starts and ends with lowered arms. The bob from idlePose
    // is kept.
    float s = std::sin(t * kPi);
    p.armFrontShoulder = 20 + 150 * s;
    p.armBackShoulder = 10 + 150 * s;
    p.armFrontElbow = -20;
    p.headTilt = -15 * s;
    p.mouthOpen = s;
    return p;
}

Pose drownPose(float t) {
    Pose p;
    p.sink = 30 * t;
    // Two cycles of thrashing fade out through (1 - t) while the second term lifts the arm, so it
    // ends still, at 140.
    p.armFrontShoulder = 160 * std::sin(t * 4 * kPi) * (1 - t) + 140 * t;
    p.armBackShoulder = 150;
    p.tint = Color{0.4f, 0.6f, 1, 0.4f * t};
    return p;
}

Pose vanishPose(float t) {
    // The pose is frozen at t = 0, so only the fade and the tint change.
    Pose p = idlePose(0);
    p.fade = t;
    p.tint = Color{0.8f, 0.7f, 1, 0.5f * t};
    return p;
}

}  // namespace

void addHeroAssets(Catalogue& cat, const Context&) {
    const std::pair<Facing, const char*> facings[] = {{Facing::Down, "d"}, {Facing::Left, "l"}, {Facing::Up, "u"}, {Facing::Right, "r"}};
    const std::string base = "sprites/hero/hero_";
    // These eleven actions are drawn for each of the four facings, 44 sprites in all.
    for (auto [facing, suffix] : facings) {
        std::string s = suffix;
        addAnimation(cat, base + "idle_" + s + ".spr", facing, 4, 220, false, idlePose);
        addAnimation(cat, base + "run_" + s + ".spr", facing, 6, 70, false, runPose);
        addAnimation(cat, base + "hit_" + s + ".spr", facing, 3, 90, true, hitPose);
        // A recipe takes a pose of t alone, so the lambda fixes the weapon.
        addAnimation(cat, base + "atk_swd_" + s + ".spr", facing, 5, 60, true, [](float t) { return swingPose(t, Held::Sword); });
        addAnimation(cat, base + "atk_axe_" + s + ".spr", facing, 5, 70, true, [](float t) { return swingPose(t, Held::Axe); });
        addAnimation(cat, base + "atk_mace_" + s + ".spr", facing, 5, 70, true, [](float t) { return swingPose(t, Held::Mace); });
        addAnimation(cat, base + "atk_stk_" + s + ".spr", facing, 5, 60, true, [](float t) { return thrustPose(t, Held::Staff); });
        addAnimation(cat, base + "atk_bow_" + s + ".spr", facing, 4, 80, true, aimPose);
        addAnimation(cat, base + "atk_thr_" + s + ".spr", facing, 5, 60, true, throwPose);
        addAnimation(cat, base + "atk_unarm_" + s + ".spr", facing, 4, 70, true, kickPose);
        addAnimation(cat, base + "cast_" + s + ".spr", facing, 5, 90, true, castPose);
    }
    // The remaining actions have only the facings listed. The facing argument decides the view,
    // not the suffix in the name: levelup_r is drawn from the front.
    addAnimation(cat, base + "atk_wnd_l.spr", Facing::Left, 5, 70, true, wandPose);
    addAnimation(cat, base + "atk_wnd_r.spr", Facing::Right, 5, 70, true, wandPose);
    addAnimation(cat, base + "die.spr", Facing::Right, 6, 130, true, diePose);
    addAnimation(cat, base + "poison_r.spr", Facing::Right, 6, 140, true, poisonPose);
    addAnimation(cat, base + "poison_l.spr", Facing::Left, 6, 140, true, poisonPose);
    addAnimation(cat, base + "drink_r.spr", Facing::Right, 6, 120, true, drinkPose);
    addAnimation(cat, base + "eat_r.spr", Facing::Right, 6, 120, true, eatPose);
    addAnimation(cat, base + "levelup_r.spr", Facing::Down, 8, 100, true, levelUpPose);
    addAnimation(cat, base + "victory.spr", Facing::Down, 8, 110, true, victoryPose);
    addAnimation(cat, base + "slp_r.spr", Facing::Right, 4, 350, false, sleepPose);
    addAnimation(cat, base + "long_idle.spr", Facing::Down, 8, 160, true, longIdlePose);
    addAnimation(cat, base + "drown_r.spr", Facing::Right, 6, 150, true, drownPose);
    addAnimation(cat, base + "vanish_r.spr", Facing::Right, 6, 100, true, vanishPose);
}

}  // namespace gen
