#include "levels/branch_db.h"

#include "engine/image.h"
#include "engine/sprite_cache.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/xml_database.h"

#include <cstring>

std::vector<std::unique_ptr<BranchDef>> g_branches;

namespace {

const char* const kBranchDbPath = "game//branchDB.xml";

TileAnim readTile(const XmlAttributes& a) {
    TileAnim t;
    t.startX = a.getInt("startX", -1);
    t.startY = a.getInt("startY", -1);
    t.endX = a.getInt("endX", -1);
    t.endY = a.getInt("endY", -1);
    t.numframes = a.getInt("numframes", -1);
    t.skip = a.getInt("skip", 0);
    t.framerate = a.getInt("framerate", 0);
    t.pingpong = a.getInt("pingpong", 0) != 0 ? 1 : 0;
    if (t.endX == -1) t.endX = t.startX;
    if (t.endY == -1) t.endY = t.startY;
    return t;
}

void loadBreakablePictures(BreakableEntry& e) {
    if (e.png.empty()) {
        std::string path = dataPath(e.sprite);
        e.spriteImage = getOrLoadSprSprite(path.c_str(), path.c_str(), "", false, false, false);
        return;
    }
    std::string png = dataPath(e.png), series = dataPath(e.pngSeriesBreak), broken = dataPath(e.pngBroken);
    e.pngImage = getOrLoadPngSprite(png.c_str(), png.c_str(), true);
    e.breakAnim = getOrLoadAnimation(series.c_str(), series.c_str(), e.pngBreakNum, e.pngBreakFirst, e.pngBreakRate, true);
    e.brokenImage = getOrLoadPngSprite(broken.c_str(), broken.c_str(), true);
}

void loadBlockerPicture(BlockerEntry& e) {
    if (!e.sprite.empty()) {
        std::string path = dataPath(e.sprite);
        e.image = getOrLoadSprSprite(path.c_str(), path.c_str(), "", false, false, false);
    } else if (e.pngSprite.empty()) {
        std::string path = dataPath(e.png);
        e.image = getOrLoadPngSprite(path.c_str(), path.c_str(), true);
    } else {
        std::string path = dataPath(e.pngSprite);
        e.image = getOrLoadAnimation(path.c_str(), path.c_str(), e.pngNum, e.pngFirst, e.pngRate, true);
    }
}

class BranchDbHandler : public XmlDatabaseHandler {
public:
    explicit BranchDbHandler(BranchPictures pictures) : pictures_(pictures) {}

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "branch")) {
            // A branch left open by a malformed file is replaced, never leaked.
            parsing_ = std::make_unique<BranchDef>();
            parsing_->name = a.getString("name");
            parsing_->id = a.getInt("id");
            parsing_->depth = a.getInt("depth");
            parsing_->generator = a.getInt("generator");
            parsing_->corners = a.getInt("corners") != 0;
            return;
        }
        // Every other element belongs to the branch being parsed; before any branch it is ignored.
        BranchDef* b = parsing_.get();
        if (!b) return;
        if (namesEqual(name, "leveldata")) {
            b->minLevel = a.getInt("min");
            b->maxLevel = a.getInt("max");
            b->bannerName = a.getString("banner");
            b->genshops = a.getInt("genshops") != 0;
            b->genlakes = a.getInt("genlakes") != 0;
            b->gencoffins = a.getInt("gencoffins") != 0;
        } else if (namesEqual(name, "map")) {
            b->levelMaps.push_back(BranchMapEntry{a.getString("map"), a.getInt("level")});
        } else if (namesEqual(name, "tileset")) {
            b->tilesetName = a.getString("name");
        } else if (namesEqual(name, "breakable")) {
            BreakableEntry e;
            e.name = a.getString("name");
            e.png = a.getString("png");
            e.pngBroken = a.getString("pngBroken");
            e.pngSeriesBreak = a.getString("pngSeriesBreak");
            e.pngBreakFirst = a.getInt("pngBreakFirst");
            e.pngBreakNum = a.getInt("pngBreakNum");
            e.pngBreakRate = a.getInt("pngBreakRate");
            e.vis = a.getInt("vis");
            e.sfx = a.getString("sfx", "breakable");
            e.sprite = a.getString("sprite");
            if (pictures_ == BranchPictures::Load) loadBreakablePictures(e);
            b->breakables.push_back(e);
        } else if (namesEqual(name, "blocker")) {
            BlockerEntry e;
            e.sprite = a.getString("sprite");
            e.png = a.getString("png");
            e.pngSprite = a.getString("pngSprite");
            e.pngFirst = a.getInt("pngFirst");
            e.pngNum = a.getInt("pngNum");
            e.pngRate = a.getInt("pngRate");
            e.passable = a.getInt("passable");
            e.animate = a.getInt("animate");
            if (pictures_ == BranchPictures::Load) loadBlockerPicture(e);
            b->blockers.push_back(e);
        } else if (namesEqual(name, "chestinfo")) {
            if (a.has("open")) b->chestOpen = a.getString("open");
            if (a.has("closed")) b->chestClosed = a.getString("closed");
            if (a.has("broken")) b->chestBroken = a.getString("broken");
        } else if (namesEqual(name, "doorinfo")) {
            if (a.has("ew_top")) b->doorEwTop = a.getString("ew_top");
            if (a.has("ew_bottom")) b->doorEwBottom = a.getString("ew_bottom");
            if (a.has("ns_left")) b->doorNsLeft = a.getString("ns_left");
            if (a.has("ns_right")) b->doorNsRight = a.getString("ns_right");
        } else if (namesEqual(name, "seed")) {
            b->seedRooms.push_back(a.getString("name"));
        } else if (namesEqual(name, "tile")) {
            std::string tileName = a.getString("name");
            TileAnim t = readTile(a);
            if (tileName == "wallDecor") {
                b->wallDecor.push_back(t);
            } else if (tileName == "floor") {
                b->floor.push_back(t);
            } else {
                b->tileAnims[tileName] = t;
            }
        } else if (namesEqual(name, "music")) {
            b->music = a.getString("name");
        }
    }

    void endElement(const char* name) override {
        if (namesEqual(name, "branch") && parsing_) {
            g_branches.push_back(std::move(parsing_));
        }
    }

private:
    BranchPictures pictures_;
    std::unique_ptr<BranchDef> parsing_;
};

}  // namespace

BranchDef::BranchDef() = default;
BranchDef::~BranchDef() = default;

void TileAnim::advance(int ms) {
    if (numframes == -1) return;
    timer += ms;
    if (timer <= framerate) return;
    timer -= framerate;
    frame += step;
    if (pingpong) {
        // Turns at the last frame of the strip, so no frame past it is ever shown.
        if (numframes <= 1) {
            frame = 0;
        } else if (frame >= numframes - 1) {
            frame = numframes - 1;
            step = -1;
        } else if (frame <= 0) {
            frame = 0;
            step = 1;
        }
    } else if (frame <= 0 || frame >= numframes) {
        frame = 0;
    }
}

TileAnim* BranchDef::findTileAnimation(const std::string& tileName) {
    auto it = tileAnims.find(tileName);
    return it == tileAnims.end() ? nullptr : &it->second;
}

void BranchDef::updateTileAnimations(int ms) {
    for (auto& entry : tileAnims) entry.second.advance(ms);
    for (TileAnim& t : wallDecor) t.advance(ms);
}

bool parseBranchDB(const char* name, const char* data, size_t size, BranchPictures pictures) {
    BranchDbHandler handler(pictures);
    return parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
}

bool checkBranchCoverage() {
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        if (!findBranchForDepth(depth)) {
            logLine(std::string("The database ") + kBranchDbPath + " has no branch for depth " + std::to_string(depth));
            return false;
        }
    }
    return true;
}

bool loadBranchDB() {
    BranchDbHandler handler(BranchPictures::Load);
    if (!loadXmlDatabase(kBranchDbPath, handler, ParseAnnounce::Quiet)) return false;
    for (auto& b : g_branches) b->tilesetImage.reset();
    return checkBranchCoverage();
}

BranchDef* findBranchForDepth(int depth) {
    for (auto& b : g_branches) {
        if (b->minLevel <= depth && depth <= b->maxLevel) return b.get();
    }
    return nullptr;
}

BranchDef* findBranchById(int id) {
    for (auto& b : g_branches) {
        if (b->id == id) return b.get();
    }
    return nullptr;
}

void freeBranchDB() { g_branches.clear(); }
