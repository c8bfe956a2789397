// One row per tuning value: its name as the code reads it, the lookup that reads it, and the
// smallest and largest value that make sense. Reading a new tuning value means adding its row
// here (a test fails for a name read in the code without one); widen a range only after
// checking that the arithmetic the value feeds cannot overflow.
#include "world/tweak_ranges.h"

namespace {
constexpr TweakKind I = TweakKind::Int;
constexpr TweakKind F = TweakKind::Float;
// A "one in n" chance: oneChanceIn answers only 1..32766 by drawing.
constexpr double kChanceMax = 10000;
}  // namespace

const TweakRange kTweakRanges[] = {
    // Level generation
    {"numstairs", I, 1, 4},
    {"max shops", I, 0, 5},
    {"minimum number of treasures", I, 0, 50},
    {"maximum additional treasures", I, 1, 50},
    {"num traps per level", I, 0, 50},
    {"num shelves per level", I, 0, 30},
    {"num quest statues", I, 0, 10},
    {"num herring statues", I, 0, 10},
    {"vashkel statues per level", I, 0, 10},
    {"number of reagents per level", I, 0, 50},
    // Level population: a treasure roll of 0..size-1 picks the kind whose range holds it
    {"treasure roll size", I, 1, 1000},
    {"weapon roll min", I, 0, 999},
    {"weapon roll max", I, 0, 999},
    {"armour roll min", I, 0, 999},
    {"armour roll max", I, 0, 999},
    {"ammo roll min", I, 0, 999},
    {"ammo roll max", I, 0, 999},
    {"food roll min", I, 0, 999},
    {"food roll max", I, 0, 999},
    {"potion roll min", I, 0, 999},
    {"potion roll max", I, 0, 999},
    {"mushroom roll min", I, 0, 999},
    {"mushroom roll max", I, 0, 999},
    {"wand roll min", I, 0, 999},
    {"wand roll max", I, 0, 999},
    {"ring roll min", I, 0, 999},
    {"ring roll max", I, 0, 999},
    {"lockpick roll min", I, 0, 999},
    {"lockpick roll max", I, 0, 999},
    {"anvil chance", I, 1, kChanceMax},
    {"bbq chance", I, 1, kChanceMax},
    {"dispenser chance", I, 1, kChanceMax},
    {"evilchest chance", I, 1, kChanceMax},
    {"fountain chance", I, 1, kChanceMax},
    {"freezer chance", I, 1, kChanceMax},
    {"grandchest chance", I, 1, kChanceMax},
    {"minimum blockers", I, 0, 100},
    {"blocker number a", I, 1, 100},
    {"blocker number b", I, 1, 100},
    {"minimum food per level", I, 0, 50},
    {"number of teleporters", I, 0, 10},
    {"groats per level", I, 1, 10000},
    {"minimum horde size", I, 1, 20},
    {"additional horde size", I, 1, 20},
    {"horde is overpowered change", I, 1, kChanceMax},
    {"additional named monster damage per level", I, 0, 100},
    {"additional named monster primary point budget", I, 0, 100},
    {"additional named monster secondary point budget", I, 0, 100},
    // Monster spawner
    {"monsterspawnturns", I, 1, 10000},
    {"horde chance", I, 1, kChanceMax},
    {"horde room grace period", I, 0, 1000},
    {"named monster chance", I, 1, kChanceMax},
    {"minimum number of monsters in room", I, 0, 20},
    {"additional number of monsters per room per level", I, 1, 20},
    {"maximum number of additional monsters", I, 1, 20},
    {"additional monsters grace period", I, 0, 1000},
    // World tick and regeneration
    {"monster boost chance", I, 1, kChanceMax},
    {"hpregenturns", I, 1, 1000},
    {"spregenturns", I, 1, 1000},
    // Monsters
    {"monster level adder", I, -9, 9},
    {"monster additional HP per level", I, 0, 1000},
    {"corpse time", I, 1, 10000},
    {"monster hurt anim time", I, 1, 10000},
    {"gold drop per level", I, 1, 10000},
    {"monster loot drop chance", I, 1, kChanceMax},
    {"hit ammo drop percent", I, 0, 100},
    {"midas scaler", I, 0, 100},
    {"monster HP global scale", F, 0.01, 100},
    {"monster additional HP percent per level", F, 0, 10},
    // Spell damage
    {"blood magic inc level 0", I, 0, 100},
    {"blood magic inc level 1", I, 0, 100},
    {"blood magic inc level 2", I, 0, 100},
    // The hero: the experience table reaches 1226 steps of "experience n"
    {"experience n", I, 1, 100000},
    {"artifact quality museum multiplier", I, 0, 1000},
    {"bad weapon penalty", F, 1, 10},
    {"bad dual wield penalty", F, 1, 10},
    // Objects and items
    {"item power granting chance", I, 1, kChanceMax},
    {"lockpick exp", I, 0, 10000},
    {"herring divider", I, 1, 100},
    {"vashkel statue break exp", I, 0, 10000},
    {"trap XP scale", I, 0, 1000},
    {"burn min", I, 0, 1000},
    {"burn max", I, 1, 1000},
    {"burn scale", I, 1, 100},
    {"entropy min", I, 0, 1000},
    {"entropy max", I, 1, 1000},
    {"entropy scale", I, 1, 100},
    {"box muller std dev", F, 0, 100},
    {"vending machine scale", F, 0.01, 100},
    {"store buy price scaler", F, 0.01, 100},
    {"store sell price scaler", F, 0, 10},
    // Interface
    {"tooltip border size", I, 0, 32},
};
const size_t kTweakRangeCount = sizeof kTweakRanges / sizeof kTweakRanges[0];

const TweakRange* findTweakRange(const std::string& name, TweakKind kind) {
    for (size_t i = 0; i < kTweakRangeCount; ++i) {
        if (kTweakRanges[i].kind == kind && name == kTweakRanges[i].name) return &kTweakRanges[i];
    }
    return nullptr;
}
