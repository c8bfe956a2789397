#pragma once
// The statue of the goddess of sidequests. Prayed to once, it draws a quest template, invents the
// names of its targets and offers the quest (the quest-offer dialog, opened by the shell for a
// posted game event); accepted, the quest is recorded and its first target made. Either answer
// spends the statue.

#include "levels/game_obj.h"

#include <string>

class Statue : public GameObj {
public:
    Statue();
    // The base record and prayersLeft.
    explicit Statue(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    const char* getActionName() override;
    bool isSpellTarget() override;
    // 0 when spent; else asks whether to pray, and on "Yea" offers a quest (1).
    int activate() override;

    // The player's answer to the offer posted last: 0 accepts, anything else declines.
    void answerOffer(int answer);
    void spend();

    int prayersLeft = 1;
    // The offer waiting for its answer.
    int templateIndex = 0;
    std::string offerText;
    std::string monsterName;
    std::string hordeName;
    std::string artifactName;

private:
    void setUp();
};

// The offer and the objective of template `index` for the drawn names.
std::string questOfferText(int index, const std::string& monster, const std::string& horde,
                           const std::string& artifact, const std::string& blocker);
std::string questObjective(int index, const std::string& monster, const std::string& horde,
                           const std::string& artifact, const std::string& blocker);
// The statue still standing on the current level, or null.
Statue* liveStatue(GameObj* object);
