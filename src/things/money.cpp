/*
 * Keeps piles of groats, from making and scattering them to paying them out. Clicking a pile and
 * stepping on it both end in giveToHero(), which adds the amount to the hero's gold and queues the
 * pile for destruction. The amount also decides the picture, so the constructors set it before
 * calling setupSprite().
 */
#include "things/money.h"

#include <vector>

#include "creatures/player.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/floating_popups.h"

namespace {

const SerializableRegistrar<Groats> registerGroats("Groats");

}  // namespace

Groats::Groats(int pileAmount) : amount(pileAmount) {
    type = kItemMoney;
    setupSprite();
}

Groats::Groats(SaveReader& in) : Item(in) {
    amount = in.readInt();
    setupSprite();
}

void Groats::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(amount);
}

int Groats::getTypeId() { return getSerializableRegistry()->findTypeId("Groats"); }
std::string Groats::getName() { return getDisplayName(); }

std::string Groats::getDisplayName() {
    return std::to_string(amount) + (amount == 1 ? " groat" : " groats");
}

int Groats::activate() {
    giveToHero();
    return 1;
}

void Groats::onPlayerStep() { giveToHero(); }

// The sound, the popup and the removal happen even when there is no hero to receive the gold.
void Groats::giveToHero() {
    playSound("money_get");
    if (Player* hero = g_player) hero->gold += amount;
    showMoneyPopup(amount);
    queueDestroy(this);
}

void Groats::setupSprite() {
    // A locked bob keeps its present picture, and the icons are left alone with it.
    if (bob.locked) return;
    const MoneyPicture picture = moneyPictureFor(amount);
    icon = getOrLoadSprSprite(picture.key, dataPath(picture.image).c_str(), nullptr, false, false, false);
    cursorIcon = icon;
    bob.setSprite(icon);
    bob.frame = 0;
    bob.timer = 0;
}

// Each bound belongs to the next picture up: 9 gives cash1, 10 gives cash2, and 4000 or more gives
// cash6.
MoneyPicture moneyPictureFor(int amount) {
    if (amount < 10) return {"cash1", "items/cash0.png"};
    if (amount < 50) return {"cash2", "items/cash1.png"};
    if (amount < 250) return {"cash3", "items/cash2.png"};
    if (amount < 1000) return {"cash4", "items/cash3.png"};
    if (amount < 4000) return {"cash5", "items/cash4.png"};
    return {"cash6", "items/cash5.png"};
}

void scatterGroats(Level& level, int amount, int piles) {
    if (piles < 1) return;
    std::vector<int> coins(static_cast<size_t>(piles), 0);
    // Deals the groats one at a time, so piles differ in size but add up to the amount: 10 over 3
    // piles might fall as 5, 2 and 3.
    for (int i = 0; i < amount; ++i) ++coins[static_cast<size_t>(randomBelow(piles))];
    for (int pile : coins) {
        int x, y;
        // A pile that finds no free floor is skipped and its groats are not dealt out again, so
        // less than the full amount may land.
        if (!findRandomFreeFloor(&x, &y, &level)) continue;
        Groats* groats = new Groats(pile);
        groats->placeAt(x, y, &level, 0);
    }
}

void dropGroatsAt(Level* level, int x, int y, int amount) {
    // Tested before the pile is made, so nothing is allocated without a level to hold it.
    if (!level) return;
    queueMove(new Groats(amount), x, y, level);
    playSound("money_get");
}
