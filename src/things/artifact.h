#pragma once
// Artifacts: weapons and armour with a generated name, a flavour description and a stat block of
// rolled powers that the wearer receives while the item is equipped. ArtifactInfo is the record
// both Armour and Weapon carry; the functions below make, bless, curse, describe and price it.
//
// The stat block is a Buff the record owns. While the item is equipped the hero's buff list
// holds it too, marked as held by the item: taking the item off takes the buff out of the list
// without deleting it, and the record deletes it (taking it off the hero first when he still
// carries it).

#include <string>

#include "platform/save_io.h"

class Buff;
class Item;
struct ItemPower;

class ArtifactInfo {
public:
    ArtifactInfo() = default;
    ArtifactInfo(const ArtifactInfo&) = delete;
    ArtifactInfo& operator=(const ArtifactInfo&) = delete;
    ~ArtifactInfo();

    // The names, the description, the reserved word and both counters, then presence bytes
    // before the stat block and the names of both powers.
    void save(SaveWriter& out) const;
    // Reads what save wrote. A power name the database no longer has reads back as no power.
    void load(SaveReader& in);
    // The stat block becomes `buff` (may be null); the old one is taken off the hero when he
    // carries it, then deleted.
    void replaceStats(Buff* buff);

    std::string artifactName;
    std::string buffName;
    std::string artifactDescription;
    // Shown after the description; not saved.
    std::string extraText;
    int reservedWord = 0;
    int powersAdded = 0;
    int curseCount = 0;
    // Owned; null for an item that is not an artifact.
    Buff* stats = nullptr;
    ItemPower* power = nullptr;
    ItemPower* secondPower = nullptr;
};

// Turns the item's record into an artifact with `powers` power points (a named artifact takes
// its own name and its definition's quality instead). The caller sets the item's artifact flag.
void makeArtifact(ArtifactInfo* info, int powers, Item* item);
// Blesses: `points` more power points, then perhaps (weapons only) an on-hit power.
void addArtifactPowers(ArtifactInfo* info, int points, Item* item);
// Curses: `points` power points taken away; damage modifiers never go below 0.
void removeArtifactPowers(ArtifactInfo* info, int points);
// The tooltip text of its on-hit powers and skill modifiers.
std::string describeArtifactPowers(const ArtifactInfo* info, const Item* item);
// A new name such as "Zorbalin, the Grim Tooth".
std::string randomArtifactName();
// The price of an artifact of base price `base`; a weapon counts its modifiers by their size, an
// armour with their sign.
int artifactValue(const ArtifactInfo& info, int base, bool weapon);

// Puts the artifact's stat block on the hero as a buff held by `item` (nothing without one).
void applyArtifactBuffToHero(ArtifactInfo& info, Item* item);
// Takes the stat block out of the hero's buffs when he carries it; the record keeps it.
void takeArtifactBuffOffHero(ArtifactInfo& info);

// The sprite file of the mark over an equipment icon: the exclamation mark for an artifact, else
// the numeral clamped to 0..10.
std::string equipmentNumeralPath(int numeral, bool artifact);
// Draws that mark with its bottom-right corner at (x + 30, y + 32).
void drawEquipmentNumeral(int x, int y, int numeral, bool artifact);
