/*
 * Reads the spell database into global lists and answers lookups on them. The parser calls
 * SpellDbHandler for each tag: a start tag opens a spell or buff, child tags fill it, and the end
 * tag moves it into its list. Names are resolved at two times: a buff's hit spell while parsing,
 * so it must come earlier in the file, and dot and trigger spells in checkSpellNames once
 * everything is loaded. The lists own the definitions, and other code holds raw pointers into them
 * until freeSpellDB. Loading appends and does not clear, so free the old database before loading
 * it again.
 */
#include "world/spell_db.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/xml_database.h"

// Owns the spells in file order. Each sits in its own allocation, so pointers held by the wand
// list and by buffs stay valid while the vector grows.
std::vector<std::unique_ptr<SpellDef>> g_spellDefs;
// Borrowed pointers to those entries of g_spellDefs that have the wand flag; they must not be
// deleted through this list.
std::vector<SpellDef*> g_wandSpellDefs;
// Kept apart from g_spellDefs, so lookup by name and the downtime counters do not reach weapon
// skills.
std::vector<std::unique_ptr<SpellDef>> g_weaponSkillDefs;
// Pairs of name and text in file order; a repeated name is kept twice.
std::vector<std::pair<std::string, std::string>> g_fountainTexts;

namespace {

// Generous bounds: wide enough for any spell the game could want, narrow enough that no count,
// loop or sum built from them can overflow or run away.
constexpr int kMaxAmount = 100000;
constexpr int kMaxTurns = 1000000;
constexpr int kMaxRadius = 100;
constexpr int kMaxFrames = 1000;
constexpr int kMaxFrameNumber = 9999;
constexpr int kMaxFrameTime = 60000;
constexpr float kMaxFactor = 1000.0f;

struct Word {
    const char* text;
    int code;
};

// Whole words are compared, so "target" does not catch "targetfloor" and the order of the rows is
// free.
const Word kTargetWords[] = {
    {"self", kTargetSelf},
    {"missile", kTargetMissile},
    {"adjacent", kTargetAdjacent},
    {"area", kTargetArea},
    {"lockable", kTargetLockable},
    {"target_zombie", kTargetZombie},
    {"fireball", kTargetFireball},
    {"cone", kTargetCone},
    {"target", kTargetSquare},
    {"targetfloor", kTargetFloor},
    {"targetemptyfloor", kTargetEmptyFloor},
    {"targetcorpse", kTargetCorpse},
    {"targetadjacentcorpse", kTargetAdjacentCorpse},
    {"item", kTargetItem},
    {"beam", kTargetBeam},
    {"diggingbeam", kTargetDiggingBeam},
    {"beammissile", kTargetBeamMissile},
    {"special", kTargetSpecial},
    {"template", kTargetTemplate},
};

// Case and endings matter: "heal" and "healF" are separate effects, as are "drain" and
// "drainMana". An effect whose word has no row here is dropped by readEffect with a warning.
const Word kEffectWords[] = {
    {"damage", kEffectDamage},
    {"charm", kEffectCharm},
    {"heal", kEffectHeal},
    {"healF", kEffectHealF},
    {"blink", kEffectBlink},
    {"teleport", kEffectTeleport},
    {"uncurse", kEffectUncurse},
    {"corrupt", kEffectCorrupt},
    {"buff", kEffectBuff},
    {"paralyze", kEffectParalyze},
    {"root", kEffectRoot},
    {"confuse", kEffectConfuse},
    {"destroyobject", kEffectDestroyObject},
    {"summon", kEffectSummon},
    {"ring", kEffectRing},
    {"create", kEffectCreate},
    {"spawn", kEffectSpawn},
    {"knock", kEffectKnock},
    {"purify", kEffectPurify},
    {"transfer", kEffectTransfer},
    {"suction", kEffectSuction},
    {"lockdown", kEffectLockdown},
    {"rift", kEffectRift},
    {"pacify", kEffectPacify},
    {"sleep", kEffectSleep},
    {"slow", kEffectSlow},
    {"oil", kEffectOil},
    {"resurrection", kEffectResurrection},
    {"dig", kEffectDig},
    {"magicmapping", kEffectMagicMapping},
    {"rechargeanvil", kEffectRechargeAnvil},
    {"rechargewand", kEffectRechargeWand},
    {"randomizewand", kEffectRandomizeWand},
    {"sacrificeartifact", kEffectSacrificeArtifact},
    {"randomizeartifact", kEffectRandomizeArtifact},
    {"stealitem", kEffectStealItem},
    {"spellpoints", kEffectSpellPoints},
    {"bleed", kEffectBleed},
    {"drain", kEffectDrain},
    {"drainMana", kEffectDrainMana},
    {"drainCasterMana", kEffectDrainCasterMana},
    {"kill", kEffectKill},
    {"dot", kEffectDot},
    {"trigger", kEffectTrigger},
    {"blind", kEffectBlind},
    {"grantxp", kEffectGrantXp},
    {"rogueSkill", kEffectRogueSkill},
    {"firecrossbow", kEffectFireCrossbow},
};

// The table size is deduced from the array, so rows can be added without keeping a count. The
// first match wins, and -1 means no row has the word.
template <size_t N>
int lookUpWord(const Word (&words)[N], const std::string& text) {
    for (const Word& w : words) {
        if (text == w.text) return w.code;
    }
    return -1;
}

// Unlike target and effect words, an unknown hint gives no warning and counts as no hint.
int aiHintOf(const std::string& word) {
    if (word == "self") return kAiHintSelf;
    if (word == "corpse") return kAiHintCorpse;
    if (word == "mine") return kAiHintMine;
    if (word == "ally") return kAiHintAlly;
    return kAiHintNone;
}

// Looks only at what follows the last dot and is case-sensitive: "fire.png" passes, "fire.PNG" and
// "fire.png.spr" do not.
bool hasPngExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    // A path without a dot has no extension: it is not a PNG.
    return dot != std::string::npos && path.compare(dot, std::string::npos, ".png") == 0;
}

// The spell's icon: a PNG under its own path, anything else a sprite file with its white
// silhouette, cached under the path and "_buff".
void loadSpellIcon(SpellDef& spell) {
    std::string path = dataPath(spell.icon);
    if (hasPngExtension(spell.icon)) {
        spell.iconSprite = getOrLoadPngSprite(spell.icon.c_str(), path.c_str(), false);
    } else {
        // loadBuffIcon caches the same kind of file under its bare path but with other loading
        // options. The suffix keeps the two apart; with one shared key, whichever was loaded first
        // would serve both.
        std::string key = spell.icon + "_buff";
        spell.iconSprite = getOrLoadSprSprite(key.c_str(), path.c_str(), nullptr, true, false, false);
    }
}

// A series when one is named, else a sprite file. The series stays cached across level changes:
// the spell keeps pointing at it for the whole run.
void loadMineSprite(SpellDef& spell) {
    // The series wins when both attributes are given, and the single sprite file is then not
    // loaded at all.
    if (!spell.mineSpritePngSeries.empty()) {
        std::string path = dataPath(spell.mineSpritePngSeries);
        spell.mineSpriteRes =
            getOrLoadAnimation(spell.mineSpritePngSeries.c_str(), path.c_str(), spell.mineSpritePngNum,
                               spell.mineSpritePngFirst, spell.mineSpritePngRate, true);
    } else if (!spell.mineSprite.empty()) {
        std::string path = dataPath(spell.mineSprite);
        spell.mineSpriteRes = getOrLoadSprSprite(spell.mineSprite.c_str(), path.c_str(), nullptr, false, false, false);
    } else {
        return;
    }
    // Reached only when one of the two sprites was asked for; without either, the early return
    // leaves the bob untouched.
    spell.mineBob.setSprite(spell.mineSpriteRes);
    spell.mineBob.animating = 1;
    spell.mineBob.loop = 1;
}

// Builds one spell at a time. spell_ and buff_ hold what is open between a start tag and its end
// tag, and a finished item leaves them empty for the next.
class SpellDbHandler : public XmlDatabaseHandler {
public:
    SpellDbHandler(SpellPictures pictures, DatabaseScope scope) : pictures_(pictures) { setScope(scope, "spells"); }

    // The order of the tests matters: fountains and ignored tags are recognised anywhere, while
    // any other tag counts only inside an open spell and is otherwise skipped silently.
    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "spell") || namesEqual(name, "weaponSkill")) {
            // A spell inside an open spell is ignored; its end tag still closes the open one.
            if (!spell_) openSpell(a);
        } else if (namesEqual(name, "fountain")) {
            g_fountainTexts.emplace_back(a.getString("name"), a.getString("text"));
        } else if (namesEqual(name, "allow") || namesEqual(name, "scroll")) {
            // Accepted; nothing in the game reads them.
        } else if (spell_) {
            readSpellChild(name, a);
        }
    }

    void endElement(const char* name) override {
        if (namesEqual(name, "buff")) {
            // The copy is taken at the end tag, once the child tags have filled the buff. spell_
            // is tested too because a spell tag nested inside a buff closes the outer spell first,
            // leaving this buff with no owner; it is then discarded.
            if (buff_ && spell_) spell_->buffs.push_back(*buff_);
            buff_.reset();
        } else if (namesEqual(name, "spell")) {
            if (!spell_) return;
            // Must come before the move, which leaves spell_ null. The pointer stays good because
            // the move passes on ownership without relocating the spell.
            if (spell_->wand) g_wandSpellDefs.push_back(spell_.get());
            g_spellDefs.push_back(std::move(spell_));
        } else if (namesEqual(name, "weaponSkill")) {
            if (spell_) g_weaponSkillDefs.push_back(std::move(spell_));
        }
    }

private:
    // Fills a new spell from the attributes of its tag. Costs, effects, animations and buffs come
    // from child tags, so they are not yet known here.
    void openSpell(const XmlAttributes& a) {
        spell_ = std::make_unique<SpellDef>();
        SpellDef& s = *spell_;
        // Everything that casts a spell finds it by its name.
        requireAttribute(a, "name");
        s.name = a.getString("name", "buggy spell name");
        std::string type = a.getString("type");
        s.targetType = parseSpellTargetType(type);
        // Only a word that was given and not recognised is reported; a spell with no type at all
        // passes without a warning.
        if (a.has("type") && s.targetType == kTargetNone) warn("the target type \"" + type + "\" is unknown");
        s.radius = readInt(a, "radius", 0, kMaxRadius, 0);
        s.icon = a.getString("icon", s.icon.c_str());
        s.wand = readFlag(a, "wand", 0);
        s.mine = readFlag(a, "mine", 0);
        s.mineRadius = readInt(a, "mineRadius", 0, kMaxRadius, 0);
        s.minesMustBeUnobstructed = readFlag(a, "minesMustBeUnobstructed", 1);
        s.mineSpriteDrawOrder = readInt(a, "mineSpriteDrawOrder", 0, 2, 2);
        s.minePermanent = readFlag(a, "minePermanent", 0);
        s.attack = readFlag(a, "attack", 0);
        s.consumeItem = readFlag(a, "consumeItem", 0);
        s.consumeItemType = a.getString("consumeItemType", "any");
        s.affectOnlyHittables = readFlag(a, "affectOnlyHittables", 0);
        s.artifactHit = readInt(a, "artifacthit", 0, kMaxAmount, 0);
        s.mineSprite = a.getString("mineSprite");
        s.mineSpritePngSeries = a.getString("mineSpritePNGSeries");
        s.mineSpritePngFirst = readInt(a, "mineSpritePNGFirst", 0, kMaxFrameNumber, 0);
        s.mineSpritePngNum = readInt(a, "mineSpritePNGNum", 0, kMaxFrames, 0);
        s.mineSpritePngRate = readInt(a, "mineSpritePNGRate", 0, kMaxFrameTime, 150);
        s.mineUseGlints = readFlag(a, "mineUseGlints", 0);
        s.mineGlintDensity = readInt(a, "mineGlintDensity", 1, 32766, 20);
        // -1: the mine never runs out.
        s.mineTimer = readInt(a, "mineTimer", -1, kMaxTurns, 0);
        s.templateId = readInt(a, "templateID", -1, kMaxAmount, -1);
        s.anchored = readInt(a, "anchored", 0, 1, 0);
        s.downtime = readInt(a, "downtime", 0, kMaxTurns, 0);
        s.weaponTier = readInt(a, "wT", -1, 4, -1);
        s.skillType = readInt(a, "skillType", 0, 2, 0);
        // Below 0 casts nothing; the hero's casting repeats at most this often in one turn.
        s.multiAttack = readInt(a, "multiAttack", -1, 10, 0);
        s.hasDowntime = s.downtime > 0 ? 1 : 0;
        // Comes last because the loaders use the icon and mine paths, frame numbers and rate read
        // above. With Skip the spell has all its data but no sprites, so parsing touches no
        // picture files.
        if (pictures_ == SpellPictures::Load) {
            loadSpellIcon(s);
            loadMineSprite(s);
        }
    }

    // The spell's own tags are tested first, so an effect or description written inside a buff
    // still goes to the spell. Tags not matched here go to the buff, if one is open.
    void readSpellChild(const char* name, const XmlAttributes& a) {
        SpellDef& s = *spell_;
        if (namesEqual(name, "requirements")) {
            // The present value is passed as the default, so a second requirements tag changes
            // only the attributes it names.
            s.mpCost = readInt(a, "mp", 0, kMaxAmount, s.mpCost);
            s.hpCost = readInt(a, "hp", 0, kMaxAmount, s.hpCost);
            s.minCost = readInt(a, "mincost", 0, kMaxAmount, s.minCost);
            s.requiredLevel = readInt(a, "level", 0, kMaxAmount, s.requiredLevel);
            s.magPowBonus = readFloat(a, "magPowBonus", -kMaxFactor, kMaxFactor, s.magPowBonus);
        } else if (namesEqual(name, "buff")) {
            openBuff(a);
        } else if (namesEqual(name, "description")) {
            s.description = a.getString("text");
        } else if (namesEqual(name, "anim")) {
            // An effect tag can set animSprite as well, so between anim and effect the one later
            // in the file decides the sprite.
            if (a.has("sprite")) s.animSprite = a.getString("sprite");
            s.animFrames = readInt(a, "frames", 0, kMaxFrames, s.animFrames);
            s.animFrameRate = readInt(a, "framerate", 0, kMaxFrameTime, s.animFrameRate);
            s.animFirstFrame = readInt(a, "firstframe", 0, kMaxFrameNumber, s.animFirstFrame);
            s.animCenter = readInt(a, "centerEffect", 0, 1, s.animCenter);
            s.sync = readFlag(a, "sync", s.sync);
            if (a.has("sfx")) s.sfx = a.getString("sfx");
        } else if (namesEqual(name, "effect")) {
            readEffect(a);
        } else if (namesEqual(name, "impact")) {
            if (a.has("sprite")) s.impactSprite = a.getString("sprite");
            s.impactFrames = readInt(a, "frames", 0, kMaxFrames, s.impactFrames);
            s.impactFrameRate = readInt(a, "framerate", 0, kMaxFrameTime, s.impactFrameRate);
            s.impactCenter = readInt(a, "centerEffect", 0, 1, s.impactCenter);
        } else if (namesEqual(name, "ai")) {
            s.aiHint = aiHintOf(a.getString("hint"));
        } else if (buff_) {
            readBuffChild(name, a);
        }
    }

    // Builds one effect and adds it to the open spell if its type is known. Each damage type can
    // have a flat amount and a factor: toxic="5" toxicF="0.5" sets amounts[7] to 5 and factors[7]
    // to 0.5.
    void readEffect(const XmlAttributes& a) {
        SpellDef& s = *spell_;
        SpellEffect e;
        // An effect tag without a type deals damage.
        std::string word = "damage";
        readNamedAmounts(a, e.amounts, parseDamageType, -kMaxAmount, kMaxAmount);
        a.forEach([&](const char* attribute, const char* value) {
            // amountF also ends in F, but "amount" is no damage type, so it gives -1 here and is
            // read on its own below.
            const int type = parseDamageTypeAttr(attribute);
            if (type >= 0) {
                e.factors[type] =
                    checkFloat(std::string("<effect> ") + attribute, value, -kMaxFactor, kMaxFactor, 0.0f);
            }
        });
        e.amount = readInt(a, "amount", -kMaxAmount, kMaxAmount, 0);
        e.oneChanceIn = readInt(a, "oneChanceIn", 0, 32766, 1);
        e.amountF = readFloat(a, "amountF", -kMaxFactor, kMaxFactor, 0.0f);
        e.self = readInt(a, "self", 0, 1, 0);
        e.permanent = readInt(a, "permanent", 0, 1, 0);
        e.kickback = readInt(a, "kickback", -kMaxAmount, kMaxAmount, 0);
        e.turns = readInt(a, "turns", 0, kMaxTurns, 0);
        e.species = readInt(a, "species", 0, kMaxAmount, 0);
        e.midas = readFlag(a, "midas", 0);
        e.burn = readFlag(a, "burn", 0);
        e.regenGfx = readFlag(a, "regengfx", 0);
        e.requireBuff = readFlag(a, "requirebuff", 0);
        if (a.has("type")) word = a.getString("type");
        e.itemName = a.getString("itemname");
        e.monsterType = a.getString("monsterType");
        e.objectSprite = a.getString("objectSprite");
        e.transmogrify = readFlag(a, "transmogrify", 0);
        e.isSleeping = readFlag(a, "isSleeping", 0);
        e.affectsCaster = readInt(a, "affectscaster", 0, 1, 0);
        // These two belong to the spell, though an effect carries them; the last one wins.
        s.killChance = readInt(a, "killChance", 0, 100, s.killChance);
        // Both this and the kill chance reach the spell before the type is checked, so they stay
        // even when the effect itself is dropped.
        if (a.has("sprite")) s.animSprite = a.getString("sprite");
        e.spell = a.getString("spell");
        e.code = parseSpellEffectType(word);
        if (e.code < 0) {
            // No effect has this word: the effect would do something undefined, so it goes.
            warn("the effect type \"" + word + "\" is unknown");
            return;
        }
        // Effects keep their file order.
        s.effects.push_back(e);
    }

    // Starts a buff from its tag's attributes; bonuses, halo and hit spells follow from child tags
    // through readBuffChild. An open buff is replaced, so buffs do not nest.
    void openBuff(const XmlAttributes& a) {
        buff_ = std::make_unique<Buff>("Buff", "");
        Buff& b = *buff_;
        b.description = a.getString("description");
        b.gameplayText = a.getString("gameplayText");
        // Assigning the two paths only stores them. Unlike the constructors, this loads no sprite.
        b.icon = a.getString("icon");
        b.smallIcon = a.getString("smallicon");
        b.applyToPlayer = readInt(a, "applytoplayer", 0, 1, 1);
        // 0 stays 0: such a buff never runs out by time.
        b.turnsLeft = readInt(a, "time", 0, kMaxTurns, 0);
        b.allowStacking = readFlag(a, "allowstacking", 1);
        b.bad = readFlag(a, "bad", 0);
        b.usetimer = readFlag(a, "usetimer", 1);
        b.destroyOnMove = readInt(a, "destroyonmove", 0, 1, 0);
        b.brittle = readInt(a, "brittle", 0, kMaxAmount, 0);
        b.attacks = readInt(a, "attacks", 0, kMaxAmount, 0);
        b.manaUpkeep = readInt(a, "manaupkeep", 0, kMaxAmount, 0);
        // 0: no limit.
        b.stackSize = readInt(a, "stacksize", 0, kMaxAmount, 0);
        b.self = readFlag(a, "self", 1) != 0;
        b.removable = readFlag(a, "removable", 0);
        // The countdown starts full, so this has to follow the reading of manaUpkeep.
        b.manaUpkeepLeft = b.manaUpkeep;
    }

    // Adds one child tag to the open buff. Unknown names are passed over without a warning.
    void readBuffChild(const char* name, const XmlAttributes& a) {
        Buff& b = *buff_;
        if (namesEqual(name, "halo")) {
            readHalo(b, a);
        } else if (namesEqual(name, "multiBuff")) {
            b.multiBuff = readInt(a, "amount", 0, 100, 0);
        } else if (namesEqual(name, "targetHitEffectBuff")) {
            b.targetHitEffect = findHitSpell(a);
            b.targetHitEffectPercentage = readInt(a, "percentage", 0, 100, 100);
        } else if (namesEqual(name, "playerHitEffectBuff")) {
            b.playerHitEffect = findHitSpell(a);
            b.playerHitEffectPercentage = readInt(a, "percentage", 0, 100, 100);
        } else if (namesEqual(name, "secondarybuff")) {
            readIdAmount(a, b.secondary, kSecondaryStatCount, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "primarybuff") || namesEqual(name, "highbuff")) {
            // Two names for the same thing: both fill the primary array, indexed by the id.
            readIdAmount(a, b.primary, kPrimaryStatCount, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "skillbuff")) {
            readIdAmount(a, b.skill, kBuffSkillCount, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "damagebuff")) {
            readNamedAmounts(a, b.damage, parseDamageType, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "resistbuff")) {
            readNamedAmounts(a, b.resistance, parseDamageType, -kMaxAmount, kMaxAmount);
        } else if (namesEqual(name, "sightbuff")) {
            // Sight is secondary stat 18, with a tighter bound than other stats get. This assigns,
            // so it replaces whatever an earlier secondarybuff tag put there.
            b.secondary[18] = readInt(a, "amount", -kMaxRadius, kMaxRadius, 0);
        } else if (namesEqual(name, "invisible")) {
            b.invisible = 1;
        }
    }

    // Only spells read so far are found: a later one, or none of that name, reads as none, and
    // the buff goes without its hit spell.
    SpellDef* findHitSpell(const XmlAttributes& a) const {
        const std::string hitSpell = a.getString("name");
        // A spell joins g_spellDefs only at its end tag, so a buff cannot name the spell it
        // belongs to either.
        SpellDef* found = findSpellDefByName(hitSpell);
        if (!found) {
            warn(std::string("<") + a.element() + "> of the spell \"" + spell_->name + "\" names \"" + hitSpell +
                 "\", which no spell before it is called");
        }
        return found;
    }

    void readHalo(Buff& b, const XmlAttributes& a) {
        std::string base = a.getString("name");
        int first = readInt(a, "first", 0, kMaxFrameNumber, 0);
        int count = readInt(a, "num", 0, kMaxFrames, 0);
        int rate = readInt(a, "framerate", 0, kMaxFrameTime, 125);
        // Returns only after the numbers have been read, so the attributes go through the same
        // reading in both modes.
        if (pictures_ == SpellPictures::Skip) return;
        std::string path = dataPath(base);
        b.halo = getOrLoadAnimation(base.c_str(), path.c_str(), count, first, rate, true);
        // The bob holds the playing state and the sprite is shared from the cache, so each copy of
        // the buff can run its halo separately.
        b.haloBob.setSprite(b.halo);
        b.haloBob.animating = 1;
        b.haloBob.loop = 1;
        b.haloBob.finished = 1;
    }

    SpellPictures pictures_;
    // Set from a spell or weaponSkill start tag to its end tag, and null in between.
    std::unique_ptr<SpellDef> spell_;
    // Opened only while spell_ is set, and emptied at every buff end tag whether or not the buff
    // was kept.
    std::unique_ptr<Buff> buff_;
};

}  // namespace

// Magic power lowers the cost by a whole number of points, rounded down. With mpCost 20,
// magPowBonus 0.3 and power 15 the product 4.5 becomes 4 and the spell costs 16. A negative
// magPowBonus raises the cost instead: at -0.5 and power 10 it is 25.
int SpellDef::manaCost(int magicPower) const {
    double bonus = std::floor(static_cast<float>(magicPower) * magPowBonus);
    double cost = static_cast<double>(mpCost) - bonus;
    // The floor also catches costs that fell below zero. In the first example a minCost of 18
    // would give 18.
    if (minCost >= cost) return minCost;
    // Bounded by the largest cost the database allows and by what an int holds.
    return static_cast<int>(std::min(cost, 2147483647.0));
}

bool loadSpellDB() {
    SpellDbHandler handler(SpellPictures::Load, DatabaseScope::Whole);
    // The check for an empty list runs only after a successful read, so a broken file is not also
    // reported as having no spells.
    return loadXmlDatabase(kSpellDbPath, handler) && checkSpellDB(kSpellDbPath);
}

// Parses a database already in memory and appends to the same global lists as loadSpellDB.
bool parseSpellDB(const char* name, const char* data, size_t size, SpellPictures pictures, DatabaseScope scope) {
    SpellDbHandler handler(pictures, scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // A fragment may hold no spell of its own, so it is not checked for one.
    return ok && (scope == DatabaseScope::Fragment || checkSpellDB(name));
}

// Looks at the global list and not at one file's share of it, so spells left from an earlier load
// also satisfy it.
bool checkSpellDB(const char* name) {
    if (!g_spellDefs.empty()) return true;
    logLine(std::string("The database ") + name + " has no <spell>; the game needs at least one");
    return false;
}

// Call this once spells and sounds are both loaded. A missing spell is a fault because the effect
// depends on it, while a missing sound is only noted.
void checkSpellNames(DatabaseNameCheck& check) {
    // Weapon skills are checked too, but the spells their effects name must be in g_spellDefs.
    for (const auto* list : {&g_spellDefs, &g_weaponSkillDefs}) {
        for (const auto& spell : *list) {
            for (const SpellEffect& effect : spell->effects) {
                // Neither kind has anything to cast without its spell.
                if (effect.code != kEffectDot && effect.code != kEffectTrigger) continue;
                // With the whole list present, a dot or trigger may name a spell that comes later
                // in the file, or its own.
                if (findSpellDefByName(effect.spell)) continue;
                check.fault(kSpellDbPath, "the spell \"" + spell->name + "\" has a " +
                                              (effect.code == kEffectDot ? "dot" : "trigger") + " effect of the spell \"" +
                                              effect.spell + "\", and no spell has that name");
            }
            // An empty sfx means no sound was asked for. If g_soundEffects were still empty, every
            // spell with a sound would be noted here.
            if (!spell->sfx.empty() && !g_soundEffects.count(spell->sfx)) {
                check.note(kSpellDbPath, "the spell \"" + spell->name + "\" plays the sound \"" + spell->sfx +
                                             "\", which " + kSoundFxPath + " does not have");
            }
        }
    }
}

// The wand list goes first because it only borrows from g_spellDefs. After this, every SpellDef
// pointer taken from the lists is dangling, including the hit spells held by buffs still alive.
void freeSpellDB() {
    g_wandSpellDefs.clear();
    g_spellDefs.clear();
    g_weaponSkillDefs.clear();
    g_fountainTexts.clear();
}

int parseSpellTargetType(const std::string& word) { return lookUpWord(kTargetWords, word); }

int parseSpellEffectType(const std::string& word) { return lookUpWord(kEffectWords, word); }

// "toxicF" loses its last letter and gives 7. A lone "F" is too short and, like a name without the
// F, gives -1.
int parseDamageTypeAttr(const std::string& attribute) {
    if (attribute.size() < 2 || attribute.back() != 'F') return -1;
    return parseDamageType(attribute.substr(0, attribute.size() - 1));
}

// Matches the exact name from the front, so of two spells with one name the earlier is found. The
// pointer belongs to g_spellDefs; callers must not delete it and must handle null.
SpellDef* findSpellDefByName(const std::string& name) {
    for (auto& spell : g_spellDefs) {
        if (spell->name == name) return spell.get();
    }
    return nullptr;
}

// Downtime is counted on the shared definition, so it outlasts a game unless it is cleared here.
void resetSpellDowntimes() {
    for (auto& spell : g_spellDefs) spell->downtimeLeft = 0;
}

// Takes one off each running downtime and stops at 0: a spell with 3 left is ready after three
// calls.
void countSpellDowntimesDown() {
    for (auto& spell : g_spellDefs) {
        if (spell->downtimeLeft > 0) --spell->downtimeLeft;
    }
}
