#pragma once
// The dungeon's creatures, designed from their names: a name's words choose a body plan (a man
// shape, a beast on four legs, a spider, a blob, a flier, a serpent, a plant, a golem, a ghost),
// colours and size; the rest comes from the name's hash, so every monster looks like its own
// kind and differs from its neighbours. Animations are drawn per action and facing.

#include "canvas.h"

#include <string>
#include <vector>

namespace gen {

enum class Action { Idle, Attack, Hit, Die, Cast, Beam };
enum class Facing4 { Down, Left, Up, Right };

struct CreatureFrames {
    std::vector<Image> frames;
    int delay = 100;
};

// Frames of one animation of the creature named `name` (any words: the monster's name and the
// stem of its sprite file). `big` creatures stand two squares tall.
CreatureFrames creatureAnimation(const std::string& name, Action action, Facing4 facing, bool big);

}  // namespace gen
