/*
 * Turns the XML item list into ItemDef objects and sorts pointers to them into lists by type, flag
 * and level. The XML reader calls ItemDbHandler tag by tag: an opening item tag begins a
 * definition, its child elements fill it in, and the closing tag hands it to g_allItemDefs and
 * files it. Items may nest, so unfinished outer definitions wait on a stack meanwhile. The level
 * lists are built in a separate pass once the parse has ended. Spells have to be loaded
 * beforehand, because most spell names are resolved during the parse.
 */
#include "things/item_db.h"

#include <physfs.h>

#include "platform/platform.h"
#include "platform/xml_database.h"
#include "world/spell_db.h"

// Owns the definitions; the ItemDef lists below only borrow pointers into it. Each definition is a
// heap object of its own, so those pointers stay valid when this vector grows.
std::vector<std::unique_ptr<ItemDef>> g_allItemDefs;
std::vector<ItemDef*> g_weaponDefs;
std::vector<ItemDef*> g_ammoDefs;
std::vector<ItemDef*> g_armourDefs;
std::vector<ItemDef*> g_potionDefs;
std::vector<ItemDef*> g_wandDefs;
std::vector<ItemDef*> g_foodDefs;
std::vector<ItemDef*> g_gemDefs;
std::vector<ItemDef*> g_mushroomDefs;
std::vector<ItemDef*> g_toolkitDefs;
std::vector<ItemDef*> g_trapDefs;
std::vector<ItemDef*> g_alchemicalDefs;
std::vector<ItemDef*> g_weaponDefsByLevel[kItemLevelListCount];
std::vector<ItemDef*> g_armourDefsByLevel[kItemLevelListCount];
std::vector<std::unique_ptr<ItemPower>> g_itemPowers;

namespace {

const char* const kItemDbPath = "game//itemDB.xml";

// Generous bounds: far beyond any item the game could want, narrow enough that no price, stack,
// sum or loop built from them can overflow or run away.
constexpr int kMaxItemLevel = 100;
constexpr int kMaxPrice = 10000000;
constexpr int kMaxStack = 10000;
constexpr int kMaxIconFrame = 9999;
constexpr int kMaxBonus = 1000;
constexpr int kMaxDamage = 1000;
constexpr int kMaxRestored = 100000;
constexpr int kMaxQuality = 50;
constexpr int kMaxCharges = 1000;
// Positions inside a toolkit window, in pixels.
constexpr int kMaxWindowPixel = 2048;

struct Word {
    const char* text;
    int code;
};

// Each table's words are compared exactly; a word of none leaves the field as it was.
const Word kArmourSlotWords[] = {
    {"chest", kArmourTorso}, {"head", kArmourHead}, {"feet", kArmourFeet},     {"shield", kArmourShield},
    {"ring", kArmourRing},   {"neck", kArmourNeck}, {"sleeve", kArmourSleeve},
};
const Word kTrapFacingWords[] = {
    {"north", kTrapFacesNorth}, {"south", kTrapFacesSouth}, {"west", kTrapFacesWest}, {"east", kTrapFacesEast}};

// A missing attribute arrives as null and keeps the field, so a nested definition retains the slot
// or facing it copied.
template <size_t N>
void setByWord(const Word (&words)[N], const char* text, int& field) {
    if (!text) return;
    for (const Word& w : words) {
        if (std::string(text) == w.text) {
            field = w.code;
            return;
        }
    }
}

// An absent attribute keeps the field's value, which is how a nested definition inherits text; an
// attribute that is present but empty clears it.
void readString(const XmlAttributes& a, const char* attribute, std::string& field) {
    if (const char* value = a.find(attribute)) field = value;
}

// Holds the state between two tags. current_ is the innermost open item, or null outside of one,
// and enclosing_ holds the items around it. A definition stays owned here until its closing tag,
// so one that is never closed dies with the handler and reaches none of the lists.
class ItemDbHandler : public XmlDatabaseHandler {
public:
    explicit ItemDbHandler(ItemIcons icons) : icons_(icons) {}

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "item")) {
            startItem(a);
        } else if (namesEqual(name, "power")) {
            // Tested before current_, so a power is stored in g_itemPowers wherever it stands,
            // even inside an item. Other elements outside an item are ignored.
            readPower(a);
        } else if (current_) {
            readItemChild(name, a);
        }
    }

    // Filing waits for the closing tag because the type, the flags and the names it depends on
    // come from the attributes and children read before it.
    void endElement(const char* name) override {
        if (!namesEqual(name, "item") || !current_) return;
        // Taken before the move below empties current_; the object itself stays where it is, so
        // the pointer remains good for filing.
        ItemDef* d = current_.get();
        g_allItemDefs.push_back(std::move(current_));
        fileByType(d);
        // Goes back to the enclosing item, whose remaining children are still to come. After an
        // outermost item current_ stays null.
        if (!enclosing_.empty()) {
            current_ = std::move(enclosing_.back());
            enclosing_.pop_back();
        }
    }

private:
    // Begins a definition, nested or not. If item A opens first and B opens inside it, A gets
    // index 0 and B index 1, yet B closes first and so stands before A in g_allItemDefs. B's copy
    // holds only what A had read up to that point; children of A that follow B do not reach it.
    void startItem(const XmlAttributes& a) {
        std::unique_ptr<ItemDef> def;
        if (current_) {
            // A nested definition starts as a copy of the one enclosing it.
            def = std::make_unique<ItemDef>(*current_);
            // Has to follow the copy above, since it leaves current_ empty.
            enclosing_.push_back(std::move(current_));
        } else {
            def = std::make_unique<ItemDef>();
        }
        ItemDef& d = *def;
        current_ = std::move(def);
        // The index and the fields reset below belong to one definition alone and must not come
        // along with the copy. What is not reset, such as type, price, damage and special, is
        // inherited.
        d.index = nextIndex_++;
        d.generated = false;
        d.artifact = false;
        d.level = 0;
        d.iconNo = 0;
        d.maxStack = 0;
        readString(a, "name", d.name);
        readString(a, "iconFile", d.iconFile);
        d.maxStack = readInt(a, "maxstack", 0, kMaxStack, d.maxStack);
        d.iconNo = readInt(a, "iconNo", 0, kMaxIconFrame, d.iconNo);
        d.weaponClass = readInt(a, "type", 0, kWeaponClassCount - 1, d.weaponClass);
        d.level = readInt(a, "level", 0, kMaxItemLevel, d.level);
        // The flags are read only when present, so that a missing one keeps the value the
        // definition already has: the inherited one, or for artifact the false set above.
        if (a.has("alchemical")) d.alchemical = readFlag(a, "alchemical") ? 1 : 0;
        if (a.has("craftoutput")) d.craftOutput = readFlag(a, "craftoutput");
        if (a.has("artifact")) d.artifact = readFlag(a, "artifact");
        if (a.has("special")) d.special = readFlag(a, "special") ? 1 : 0;
        // Under ItemIcons::Skip the first test fails and no file is looked up. A missing icon only
        // warns; the definition is kept.
        if (icons_ == ItemIcons::Check && !d.iconFile.empty() && !PHYSFS_exists(dataPath(d.iconFile).c_str())) {
            warn("the icon \"" + d.iconFile + "\" of \"" + d.name +
                 "\" does not exist; items made from it show a placeholder");
        }
    }

    // Fills the open definition from one child element. The elements that name a kind set type, so
    // the last of them decides in which list the definition ends up. Unknown names are passed
    // over.
    void readItemChild(const char* name, const XmlAttributes& a) {
        ItemDef& d = *current_;
        if (namesEqual(name, "price")) {
            // Falls back to 0 and not to the current price, so a price element without an amount
            // also wipes an inherited price.
            d.price = readInt(a, "amount", 0, kMaxPrice, 0);
        } else if (namesEqual(name, "weapon")) {
            readWeapon(d, a);
        } else if (namesEqual(name, "gem")) {
            d.type = kItemGem;
            readString(a, "worthless", d.worthlessText);
        } else if (namesEqual(name, "mushroom")) {
            d.type = kItemMushroom;
        } else if (namesEqual(name, "artifact")) {
            // Sets the same flag as the item's own artifact attribute, and can add a quality to
            // it.
            d.artifact = true;
            d.quality = readInt(a, "quality", 0, kMaxQuality, d.quality);
        } else if (namesEqual(name, "food")) {
            d.type = kItemFood;
            d.hp = readInt(a, "hp", 0, kMaxRestored, d.hp);
            d.mp = readInt(a, "mp", 0, kMaxRestored, d.mp);
            readString(a, "effect", d.spellName);
            if (!d.spellName.empty()) d.spell = spellNamed(d.spellName);
        } else if (namesEqual(name, "casts")) {
            // Gives the item a spell without touching its type, unlike potion and wand, which
            // share readCasts but also set the kind.
            readCasts(d, a);
        } else if (namesEqual(name, "potion")) {
            d.type = kItemPotion;
            readCasts(d, a);
        } else if (namesEqual(name, "wand")) {
            d.type = kItemWand;
            readCasts(d, a);
        } else if (namesEqual(name, "trap")) {
            readTrap(d, a);
        } else if (namesEqual(name, "toolkit")) {
            d.type = kItemToolkit;
            readToolkit(d.toolkit, a);
        } else if (namesEqual(name, "armour")) {
            readArmour(d, a);
        } else if (namesEqual(name, "secondarybuff")) {
            // The amounts of the buff elements may be negative, down to -1000, so an item can
            // lower a value as well as raise it.
            readIdAmount(a, d.secondaryBonus, kSecondaryStatCount, -kMaxBonus, kMaxBonus);
        } else if (namesEqual(name, "primarybuff")) {
            readIdAmount(a, d.primaryBonus, kPrimaryStatCount, -kMaxBonus, kMaxBonus);
        } else if (namesEqual(name, "skillbuff")) {
            readIdAmount(a, d.skillBonus, kBuffSkillCount, -kMaxBonus, kMaxBonus);
        } else if (namesEqual(name, "resistbuff")) {
            readNamedAmounts(a, d.resistances, parseDamageType, -kMaxBonus, kMaxBonus);
        } else if (namesEqual(name, "description")) {
            readString(a, "text", d.description);
        }
    }

    void readWeapon(ItemDef& d, const XmlAttributes& a) {
        d.type = kItemWeapon;
        // A level given here replaces the one on the item tag; without one the item's level
        // stands. Armour and traps do the same.
        d.level = readInt(a, "level", 0, kMaxItemLevel, d.level);
        if (a.has("cantargetfloor")) d.canTargetFloor = readFlag(a, "cantargetfloor") ? 1 : 0;
        readString(a, "thrown", d.thrownSprite);
        readString(a, "hit", d.hitSpellName);
        // Every other attribute that names a damage type is that type's damage.
        readNamedAmounts(a, d.damage, parseDamageType, 0, kMaxDamage);
    }

    // Looks the spell up again even when the attribute is absent: the name kept from the enclosing
    // definition then finds its spell once more. The pointer therefore follows the name, and
    // becomes null when no spell has it.
    void readCasts(ItemDef& d, const XmlAttributes& a) {
        readString(a, "spell", d.spellName);
        d.spell = spellNamed(d.spellName);
    }

    void readArmour(ItemDef& d, const XmlAttributes& a) {
        d.type = kItemArmour;
        d.ac = readInt(a, "ac", -kMaxBonus, kMaxBonus, d.ac);
        d.resistBonus = readInt(a, "resistbonus", -kMaxBonus, kMaxBonus, d.resistBonus);
        d.dodgeBonus = readInt(a, "dodgebonus", -kMaxBonus, kMaxBonus, d.dodgeBonus);
        d.level = readInt(a, "level", 0, kMaxItemLevel, d.level);
        if (a.has("randoms")) d.randoms = readFlag(a, "randoms") ? 1 : 0;
        setByWord(kArmourSlotWords, a.find("type"), d.armourSlot);
    }

    // Only the origin, level and facing keep earlier values when their attributes are missing.
    // Mount, spell name, charges and trigger are set afresh, so a nested trap with its own trap
    // element has to repeat them.
    void readTrap(ItemDef& d, const XmlAttributes& a) {
        d.type = kItemTrap;
        readString(a, "origin", d.trapOrigin);
        d.level = readInt(a, "level", 0, kMaxItemLevel, d.level);
        const std::string mount = a.getString("originMount");
        // A missing or unknown word means no emitter, so the spell starts from the trap's own
        // square.
        d.trapMount = mount == "wall" ? kTrapWallEmitter : mount == "floor" ? kTrapFloorEmitter : kTrapNoEmitter;
        setByWord(kTrapFacingWords, a.find("originFacing"), d.trapFacing);
        // Only the name is stored; no spell pointer is resolved here as readCasts does.
        d.trapSpellName = a.getString("casts");
        d.trapCharges = readInt(a, "charges", 0, kMaxCharges, 0);
        const std::string trigger = a.getString("trigger");
        // With trigger "charges" and charges "5" the trap is kTrapByCharges with 5 charges. A
        // missing or unknown trigger gives kTrapLasts.
        d.trapTrigger = trigger == "once" ? kTrapOnce : trigger == "charges" ? kTrapByCharges : kTrapLasts;
    }

    // Overwrites the whole layout: a missing attribute becomes 0 or empty text, so nothing of an
    // enclosing toolkit's window survives a toolkit element of the nested item.
    void readToolkit(ToolkitLayout& t, const XmlAttributes& a) {
        t.numSlots = readInt(a, "numslots", 0, kToolkitMaxSlots, 0);
        t.tag = a.getString("tag");
        t.craftSound = a.getString("sound");
        // Reads the corners of all 4 possible slots whatever numSlots says; the absent ones become
        // 0. The attributes count from 1, so i = 0 reads slot1_x1, slot1_x2, slot1_y1 and
        // slot1_y2.
        for (int i = 0; i < kToolkitMaxSlots; ++i) {
            const std::string slot = "slot" + std::to_string(i + 1) + "_";
            t.slotX1[i] = readPixel(a, (slot + "x1").c_str());
            t.slotX2[i] = readPixel(a, (slot + "x2").c_str());
            t.slotY1[i] = readPixel(a, (slot + "y1").c_str());
            t.slotY2[i] = readPixel(a, (slot + "y2").c_str());
        }
        t.outputX1 = readPixel(a, "output_x1");
        t.outputY1 = readPixel(a, "output_y1");
        t.outputX2 = readPixel(a, "output_x2");
        t.outputY2 = readPixel(a, "output_y2");
        t.background = a.getString("bg");
        t.craftButton = a.getString("craftbutton");
        t.recipeButton = a.getString("recipebutton");
        t.autoFillButton = a.getString("autofillbutton");
        t.autoFillX = readPixel(a, "autofillbuttonposx");
        t.autoFillY = readPixel(a, "autofillbuttonposy");
        t.craftButtonX = readPixel(a, "craftbuttonposx");
        t.craftButtonY = readPixel(a, "craftbuttonposy");
        t.closeX = readPixel(a, "closex");
        t.closeY = readPixel(a, "closey");
        t.recipeButtonX = readPixel(a, "recipebuttonposx");
        t.recipeButtonY = readPixel(a, "recipebuttonposy");
        // A window is drawn from its background and crafts through its button.
        if (t.background.empty()) reportFault("<toolkit> bg is missing; a toolkit's window needs its picture");
        if (t.craftButton.empty()) reportFault("<toolkit> craftbutton is missing; a toolkit's window needs its button");
    }

    int readPixel(const XmlAttributes& a, const char* attribute) {
        return readInt(a, attribute, 0, kMaxWindowPixel, 0);
    }

    void readPower(const XmlAttributes& a) {
        auto power = std::make_unique<ItemPower>();
        power->name = a.getString("name");
        power->description = a.getString("description");
        power->spellName = a.getString("spell");
        power->spell = spellNamed(power->spellName);
        g_itemPowers.push_back(std::move(power));
    }

    // The spell of that name; a name no spell has leaves the item casting nothing.
    SpellDef* spellNamed(const std::string& spellName) {
        SpellDef* spell = findSpellDefByName(spellName);
        // An empty name means that no spell was asked for, so it passes without a warning.
        if (!spell && !spellName.empty()) warn("no spell is named \"" + spellName + "\"; it casts nothing");
        return spell;
    }

    // Puts a finished definition into the lists. The alchemical test stands apart from the switch,
    // so a mushroom with that flag is in two lists. Types without a case, such as the default
    // kItemReagent, get no list of their own and are reached through g_allItemDefs or, when
    // flagged, g_alchemicalDefs.
    void fileByType(ItemDef* d) {
        if (d->alchemical) g_alchemicalDefs.push_back(d);
        switch (d->type) {
        case kItemWeapon:
            // Resolved at closing time, when hitSpellName has its last value, whether read or
            // inherited.
            d->hitSpell = d->hitSpellName.empty() ? nullptr : spellNamed(d->hitSpellName);
            g_weaponDefs.push_back(d);
            // Ammunition is filed twice, since it has already gone into g_weaponDefs above.
            if (d->weaponClass == kWeaponAmmunition && !d->special) g_ammoDefs.push_back(d);
            break;
        case kItemArmour: g_armourDefs.push_back(d); break;
        case kItemPotion: g_potionDefs.push_back(d); break;
        case kItemWand: g_wandDefs.push_back(d); break;
        case kItemFood: g_foodDefs.push_back(d); break;
        case kItemGem: g_gemDefs.push_back(d); break;
        case kItemMushroom: g_mushroomDefs.push_back(d); break;
        case kItemToolkit: g_toolkitDefs.push_back(d); break;
        case kItemTrap: g_trapDefs.push_back(d); break;
        default: break;
        }
    }

    ItemIcons icons_;
    std::unique_ptr<ItemDef> current_;
    // Used as a stack: the back is the item directly around current_.
    std::vector<std::unique_ptr<ItemDef>> enclosing_;
    int nextIndex_ = 0;
};

}  // namespace

bool parseItemDB(const char* name, const char* data, size_t size, ItemIcons icons) {
    ItemDbHandler handler(icons);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // Runs even after a failed parse, so the level lists match whatever definitions were closed
    // before the fault. The caller still gets false.
    buildItemDefsByLevel();
    return ok;
}

bool loadItemDB() {
    ItemDbHandler handler(ItemIcons::Check);
    const bool ok = loadXmlDatabase(kItemDbPath, handler);
    buildItemDefsByLevel();
    return ok;
}

// Rebuilds the level lists from nothing, so calling it again after another parse adds no
// duplicates.
void buildItemDefsByLevel() {
    for (int level = 0; level < kItemLevelListCount; ++level) {
        g_weaponDefsByLevel[level].clear();
        g_armourDefsByLevel[level].clear();
    }
    for (auto& def : g_allItemDefs) {
        // With 20 lists, level 19 is the last one filed; a weapon of level 20 is left out here but
        // remains in g_weaponDefs.
        if (def->special || def->level < 0 || def->level >= kItemLevelListCount) continue;
        if (def->type == kItemWeapon) g_weaponDefsByLevel[def->level].push_back(def.get());
        if (def->type == kItemArmour) g_armourDefsByLevel[def->level].push_back(def.get());
    }
}

// The borrowed pointers go first and their owner g_allItemDefs last, so no list here ever names a
// deleted definition. Items keep their def pointer, so they must not use it after this.
void freeItemDB() {
    for (std::vector<ItemDef*>* list : {&g_weaponDefs, &g_ammoDefs, &g_armourDefs, &g_potionDefs, &g_wandDefs,
                                        &g_foodDefs, &g_gemDefs, &g_mushroomDefs, &g_toolkitDefs, &g_trapDefs,
                                        &g_alchemicalDefs}) {
        list->clear();
    }
    for (int level = 0; level < kItemLevelListCount; ++level) {
        g_weaponDefsByLevel[level].clear();
        g_armourDefsByLevel[level].clear();
    }
    g_itemPowers.clear();
    g_allItemDefs.clear();
}

// Searches in closing order, so when a nested definition shares its name with the one around it,
// the nested one is found.
ItemDef* findItemDefByName(const std::string& name) {
    for (auto& def : g_allItemDefs) {
        if (def->name == name) return def.get();
    }
    return nullptr;
}
