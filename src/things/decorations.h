#pragma once
// Pictures that dress the dungeon: blockers (from the branch's list, a room template or a spell,
// some lasting a number of turns), stains left by harm, floor engravings, and the pieces of a
// ring of protection that a spell raises around its target.

#include "levels/game_obj.h"

#include <string>

class Level;

class Blocker : public GameObj {
public:
    // A permanent blocker of the branch list entry `parentIndex` of the level's branch.
    Blocker(Level* level, int parentIndex);
    // A blocker showing a ".spr" picture, gone after `turns` world ticks (0 or less: never).
    Blocker(Level* level, int turns, const std::string& spritePath);
    // The same showing a numbered PNG series.
    Blocker(Level* level, int turns, const std::string& animationPath, int firstFrame, int frameCount, int frameTime);
    // Permanent once loaded. Fails the load for an entry the branch lacks, a picture outside the
    // data folder or an unreasonable animation.
    explicit Blocker(SaveReader& in);
    // Leaves its level's list of room blockers.
    ~Blocker() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    std::string getDescription() override;
    void destroy() override;
    // Counts its turns down, and goes when they run out.
    void onTurn() override;

    int parentIndex = -1;
    int turnsLeft = 0;
    std::string spritePath;
    std::string animationPath;
    std::string name;
    std::string description;
    int firstFrame = 0;
    int frameCount = 0;
    int frameTime = 0;

private:
    void setUp();
    void leaveBlockerList();
};

// Splat kinds by name.
enum SplatKind { kSplatAshes = 0, kSplatBlood = 1, kSplatEctoplasm = 2, kSplatGoo = 3, kSplatIchor = 4, kSplatKindCount };

class Splat : public GameObj {
public:
    // A stain of the named kind (any case; an unknown name is blood), picture variant 0 to 5.
    Splat(int ignored, const std::string& kindName, int variant);
    // Fails the load for a kind outside the five.
    explicit Splat(SaveReader& in);
    ~Splat() override;

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;

    int kind = kSplatBlood;
    int variant = 0;

private:
    void setUp();
};

// The kind of a splat name, compared without regard to case; blood for any other name.
int splatKindOf(const std::string& kindName);
// Queues a new splat of that kind onto (x, y) of the level: it lies there from the end of the turn.
void queueSplat(Level* level, int x, int y, const std::string& kindName, int variant);

class Engraving : public GameObj {
public:
    Engraving(Level* level, int ignored, const std::string& spritePath);
    Engraving(Level* level, int ignored, const std::string& animationPath, int firstFrame, int frameCount, int frameTime);
    // Fails the load for a picture outside the data folder or an unreasonable animation.
    explicit Engraving(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;

    std::string spritePath;
    std::string animationPath;
    int firstFrame = 0;
    int frameCount = 0;
    int frameTime = 0;

private:
    void setUp();
};

class RingOfProtection : public GameObj {
public:
    // One piece of the ring around a centre square, at offset (offsetX, offsetY) from it.
    RingOfProtection(Level* level, int turns, int offsetX, int offsetY);
    // The record holds no turns or offsets: a loaded piece shows nothing and goes at the first
    // world tick.
    explicit RingOfProtection(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    void destroy() override;
    // Only the piece below the centre draws: its picture is the whole ring.
    void draw() override;
    void onTurn() override;

    int savedWord = -1;
    int turnsLeft = 0;
    int offsetX = 0;
    int offsetY = 0;

private:
    void setUp();
};
