#pragma once
// Names and sayings composed from the text database's word lists: a stamped room's name, the
// saying on the death screen, a horde's name and a named monster's own name. Chances of one in
// two come from the twister (oneChanceIn), words and numbers from the 15-bit generator, in the
// order each function states: a seeded run always composes the same texts.

#include <string>

// "The " [adjective " "] (architecture word or its plural) [" of " plural noun]. A name without
// an adjective always has the " of " part, one with an adjective has it with chance 1/2.
// `decorationNoun` becomes the plural noun used, or empty when the name has no " of " part.
std::string makeRoomName(std::string& decorationNoun);
// Between double quotes: "The " title " " noun, or "He " past verb " like a(n) " noun.
std::string makeQuote();
// "Lord Vashkel's " N ordinal " " unit ", the " (title " " noun, or adjective " " plural noun),
// N being 1 to 100.
std::string makeHordeName();
// Start phoneme, phoneme, phoneme (drawn again), " the ", title, " ", plural noun.
std::string makeRandomName();

// "st", "nd", "rd" or "th" for a positive number: 1st, 2nd, 3rd, 11th, 12th, 13th, 21st, 100th.
const char* ordinalSuffix(int n);
