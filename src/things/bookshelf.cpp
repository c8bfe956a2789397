/*
 * A shelf that can teach one crafting recipe. `activate` asks `chooseRecipe` for an index, adds it
 * to the hero's known recipes under its tool type and posts an event, or shows a dialog when there
 * is nothing new. The `read` word is saved and also decides the picture, so it must be set before
 * `setUp` runs.
 */
#include "things/bookshelf.h"
#include "creatures/world_tick.h"
#include "things/tutorial_db.h"
#include "things/tutorial_steps.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "platform/random.h"
#include "things/craft_db.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<Bookshelf> registerBookshelf("Bookshelf");

constexpr int kDraws = 100;
constexpr char kNothingFound[] = "You find nothing of interest in the bookshelf.";

}  // namespace

Bookshelf::Bookshelf() : ClickFurniture("Bookshelf") { setUp(); }

Bookshelf::Bookshelf(SaveReader& in) : ClickFurniture("Bookshelf", in) {
    read = in.readInt() != 0 ? 1 : 0;
    if (in.failed()) return;
    setUp();
}

void Bookshelf::setUp() {
    anchorMode = 1;
    blocksMovement = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/bookshelf.spr"));
    bob.animating = 0;
    const int frames = bob.sprite ? bob.sprite->frameCount : 0;
    // A full shelf shows one of its pictures; the empty one is the first.
    if (read) {
        bob.frame = 0;
    } else {
        // With 5 frames the draw is 1 + 0..3, so frames 1 to 4 come up and the empty shelf, frame
        // 0, does not.
        bob.frame = frames - 1 >= 1 && frames - 1 <= 32766 ? 1 + randomBelow(frames - 1) : 1;
    }
}

void Bookshelf::save(SaveWriter& out) { saveWithStateWord(out, read); }
std::string Bookshelf::getName() { return "Bookshelf"; }
const char* Bookshelf::getActionName() { return read ? nullptr : "Search"; }

int Bookshelf::chooseRecipe() const {
    const int count = static_cast<int>(g_recipes.size());
    // A named recipe is matched by its first output, and the first match wins. An unknown name
    // gives -1 and does not fall back to a random recipe.
    if (!recipeName.empty()) {
        for (int i = 0; i < count; ++i) {
            if (!g_recipes[i]->outputs.empty() && g_recipes[i]->outputs[0].name == recipeName) return i;
        }
        return -1;
    }
    // The limit ends the search when few or no recipes are hidden, so -1 is possible even though a
    // hidden one exists. An empty list is not drawn from at all.
    for (int draw = 0; draw < kDraws && count > 0; ++draw) {
        const int i = randomBelow(count);
        if (g_recipes[i]->hidden && !g_recipes[i]->outputs.empty()) return i;
    }
    return -1;
}

int Bookshelf::activate() {
    if (heroDistanceTo(level, x, y) != 1 || g_heldItem || read || !g_player) return 0;
    bob.frame = 0;
    bob.animating = 0;
    playSound("turnpage");
    const int index = chooseRecipe();
    // The index is tested first, so -1 never reaches the lookups.
    if (index >= 0 && !heroKnowsRecipe(*g_player, index)) {
        g_player->knownRecipes[g_recipes[index]->toolType].push_back(index);
        postGameEvent(numberedEvent(GameEventKind::kRecipeFound, index));
        if (g_tutorialMode) tutorialTrigger(kTutorialGetRecipe, nullptr);
    } else {
        showMessageDialog(kNothingFound, "ui/dialog_but_OK", nullptr);
    }
    // Set on both paths: a recipe the hero already knew uses up the shelf too.
    read = 1;
    return 1;
}
