#pragma once
// A pedestal with a page on it, written into its room's template: reading it shows the page over
// the game screen. Its name and text live only while the level does; a loaded one is blank.

#include "levels/game_obj.h"

#include <string>

class Pedestal : public GameObj {
public:
    Pedestal();
    explicit Pedestal(SaveReader& in);

    void save(SaveWriter& out) override;
    int getTypeId() override;
    std::string getName() override;
    const char* getActionName() override;
    // The page opens over the game screen (a game event the shell answers).
    int activate() override;

    std::string text;
    std::string name;

private:
    void setUp();
};
