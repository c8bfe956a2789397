/*
 * Turns a click from beside the fountain into an event and a chosen text entry into a spell on the
 * hero. activate only plays the sound and posts the event; chooseDrink picks an index into
 * g_fountainTexts, and drink takes such an index, casts the spell named there and sets dry. That
 * flag decides both name and picture, so setUp must run again whenever it changes.
 */
#include "things/fountain.h"

#include "creatures/game_events.h"
#include "creatures/player.h"
#include "engine/sound.h"
#include "magic/spell_casting.h"
#include "platform/log.h"
#include "platform/random.h"
#include "things/furniture.h"
#include "world/spell_db.h"

namespace {

const SerializableRegistrar<Fountain> registerFountain("Fountain");

}  // namespace

Fountain::Fountain() : ClickFurniture("Fountain") { setUp(); }

Fountain::Fountain(SaveReader& in) : ClickFurniture("Fountain", in) {
    dry = in.readInt();
    if (in.failed()) return;
    setUp();
}

void Fountain::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr(dry ? "dungeon/fountain_empty.spr" : "dungeon/fountain.spr"));
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
}

void Fountain::save(SaveWriter& out) { saveWithStateWord(out, dry); }
std::string Fountain::getName() { return dry ? "Empty Fountain" : "Fountain"; }
const char* Fountain::getActionName() { return "Drink"; }

int Fountain::activate() {
    // The distance is Manhattan, so 1 means the four orthogonal neighbours; a diagonal square
    // counts 2 and is refused.
    if (dry || heroDistanceTo(level, x, y) != 1) return 0;
    playSound("fountain");
    GameEvent event{GameEventKind::kFountainUsed};
    event.object = this;
    postGameEvent(event);
    return 1;
}

int Fountain::chooseDrink() {
    if (g_fountainTexts.empty()) return -1;
    return static_cast<int>(randomBelowMT(static_cast<unsigned>(g_fountainTexts.size())));
}

void Fountain::drink(int entry) {
    if (dry) return;
    logLine("Player drank from fountain");
    Player* hero = heroOn(level);
    if (hero && entry >= 0 && entry < static_cast<int>(g_fountainTexts.size())) {
        if (SpellDef* spell = findSpellDefByName(g_fountainTexts[static_cast<size_t>(entry)].first)) {
            castSpell(spell, x, y, hero->x, hero->y, hero, "by drinking the boil water advisory");
        }
    }
    // The flag is set before setUp, which picks the empty picture by it. An entry of -1 or an
    // unknown spell name still dries the fountain.
    dry = 1;
    setUp();
}
