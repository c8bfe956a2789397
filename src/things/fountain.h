#pragma once
// A fountain gives one drink: the hero is asked (a game event the shell answers with the
// question), and a drink tells one of the fountain texts and casts its spell on him. Then it is
// dry for good.

#include "things/furniture.h"

class Fountain : public ClickFurniture {
public:
    Fountain();
    explicit Fountain(SaveReader& in);

    // The base record and the dry flag.
    void save(SaveWriter& out) override;
    std::string getName() override;
    const char* getActionName() override;
    // 0 when dry or the hero is not beside it; else it bubbles and asks for the question, and 1.
    int activate() override;

    // The fountain text entry a drink gets: -1 without any texts.
    int chooseDrink();
    // The drink of entry `entry` (-1 for none): the entry's spell strikes the hero, and the
    // fountain dries.
    void drink(int entry);

    int dry = 0;

private:
    void setUp();
};
