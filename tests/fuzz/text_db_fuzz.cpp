// The text database loader over arbitrary bytes, then every generator over what it read: it must
// reject or accept, never crash, leak or compose from an empty list.
#include "world/text_db.h"
#include "world/text_generators.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseTextDB("fuzz", reinterpret_cast<const char*>(data), size);
    checkTextWordLists("fuzz");
    std::string noun;
    makeRoomName(noun);
    makeQuote();
    makeHordeName();
    makeRandomName();
    for (const char* panel : {"equip", "bottomthing", "damages", "resistances"}) {
        for (const HelpBlock& block : *getQuestionBlocks(panel)) (void)(block.x + block.w);
        for (const HelpBlock& block : *getTooltipBlocks(panel)) (void)(block.y + block.h);
    }
    freeTextDB();
    return 0;
}
