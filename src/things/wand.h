#pragma once
// A wand casts its spell at a square or a creature as often as the hero likes, but each zap may
// burn it out: its entropy is the chance in percent that the next zap ends its magic, and each
// zap that survives raises the entropy by its burn rate, less the hero's wand-burn statistic
// (never below 5). A burnt-out wand stays in the pack under a new name and picture and does
// nothing. It saves the base record, its place among the wands, the burn rate, the entropy and
// the burnt-out flag.

#include <string>

#include "things/item.h"

class Wand : public Item {
public:
    // Rolls its entropy and burn rate from the tuning values.
    explicit Wand(ItemDef* definition);
    // A place outside the list of wands refuses the load.
    explicit Wand(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    int getLevel() override;
    std::string getTypeName() override;
    std::string getDisplayName() override;
    std::string getDescriptionText() override;
    std::string getDescription() override;
    // Readies it: the next map click aims it. Takes no turn.
    int use() override;
    // 1 when it was zapped, burnt out or not.
    int useAtSquare(int x, int y, GameObj* user) override;
    int useOn(GameObj* target, GameObj* user) override;

    // The burnt picture, or the definition's icon at its frame.
    void setupSprite();
    // The burn rate less the hero's wand-burn statistic, at least 5.
    int effectiveBurnRate() const;

    int burnRate = 0;
    int entropy = 0;
    int burntOut = 0;

private:
    // Whether a zap may go ahead; an unpaid wand shows the shop's dialog.
    bool readyToZap();
    // The hero faces the column and waves the wand.
    void waveTowardColumn(int column);
    // The roll after a zap: burnt out, or the entropy grows.
    void rollBurnOut();
};
